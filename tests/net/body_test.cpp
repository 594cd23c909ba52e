#include "tests/net/clientfixture.h"

#include <gtest/gtest.h>

using namespace vxtest;

namespace {

const std::string OddBytes = std::string("\xEF\xBB\xBF"
                                         "line\r\n",
                                         9) +
                             std::string("a\0b\0", 4) + "\xFF\xFE\xC0\x80\xED\xA0\x80 end";

struct BodyCase
{
    const char* Name;
    std::string Answer;
    bool Succeeds;
    std::string Body; // when it succeeds
};

// Each case runs over plain TCP and over TLS.
class BodyTest : public testing::TestWithParam<std::tuple<BodyCase, bool>>
{};

TEST_P(BodyTest, IsReadAsItsFramingSays)
{
    const auto& [Case, Tls] = GetParam();
    TestServer Server({{Case.Answer}},
                      Tls ? std::optional<TlsIdentity>(ServerIdentity()) : std::nullopt);
    TFPHTTPClient Client;
    Configure(Client);
    const std::string Address = AddressOf(Server, "/", Tls ? "https" : "http", "localhost");

    if (Case.Succeeds)
        EXPECT_EQ(Client.Get(Address), Case.Body);
    else
        EXPECT_THROW(Client.Get(Address), EHTTPClient);
}

const std::string ChunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

INSTANTIATE_TEST_SUITE_P(
    Framings, BodyTest,
    testing::Combine(
        testing::Values(
            BodyCase{"ContentLength",
                     HttpResponse("HTTP/1.1 200 OK", {"Content-Length: 5"}, "hello"), true,
                     "hello"},
            BodyCase{"ContentLengthStopsReading",
                     HttpResponse("HTTP/1.1 200 OK", {"content-length: 3"}, "abcdef"), true, "abc"},
            BodyCase{"ContentLengthCutOff",
                     HttpResponse("HTTP/1.1 200 OK", {"Content-Length: 10"}, "abcd"), false, ""},
            BodyCase{"ReadToClose", HttpResponse("HTTP/1.1 200 OK", {}, "until the end"), true,
                     "until the end"},
            BodyCase{"ReadToCloseEmpty", HttpResponse("HTTP/1.1 200 OK", {}), true, ""},
            BodyCase{"Http10ReadToClose", HttpResponse("HTTP/1.0 200 OK", {}, "old"), true, "old"},
            BodyCase{"Chunked", ChunkedHead + "5\r\nhello\r\n6;ext=1\r\n world\r\n0\r\n\r\n", true,
                     "hello world"},
            BodyCase{
                "ChunkedAnyCase",
                "HTTP/1.1 200 OK\r\ntransfer-encoding: ChUnKeD\r\n\r\nA\r\n0123456789\r\n0\r\n\r\n",
                true, "0123456789"},
            BodyCase{"ChunkedEmpty", ChunkedHead + "0\r\n\r\n", true, ""},
            BodyCase{"ChunkDataWithoutCrLf", ChunkedHead + "5\r\nhelloXX\r\n0\r\n\r\n", false, ""},
            BodyCase{"ChunkedCutOff", ChunkedHead + "5\r\nhello\r\n", false, ""},
            BodyCase{"ChunkedCutOffInsideChunk", ChunkedHead + "a\r\nhel", false, ""},
            BodyCase{"OddBytesUnchanged",
                     HttpResponse("HTTP/1.1 200 OK",
                                  {"Content-Length: " + std::to_string(OddBytes.size()),
                                   "Content-Type: text/plain; charset=iso-8859-1"},
                                  OddBytes),
                     true, OddBytes},
            BodyCase{"OddBytesChunked",
                     ChunkedHead + "7\r\n" + OddBytes.substr(0, 7) + "\r\n" +
                         [] {
                             char Size[16];
                             std::snprintf(Size, sizeof Size, "%zx", OddBytes.size() - 7);
                             return std::string(Size);
                         }() +
                         "\r\n" + OddBytes.substr(7) + "\r\n0\r\n\r\n",
                     true, OddBytes},
            BodyCase{"ContentCodingNotUndone",
                     HttpResponse("HTTP/1.1 200 OK", {"Content-Encoding: gzip"}, "\x1f\x8b raw"),
                     true, "\x1f\x8b raw"}),
        testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<BodyCase, bool>>& Info) {
        return std::string(std::get<0>(Info.param).Name) +
               (std::get<1>(Info.param) ? "OverTls" : "OverTcp");
    });

TEST(HttpClientBody, LargeBodyIsCollectedWhole)
{
    std::string Large(8 * 1024 * 1024, '\0');
    for (std::size_t I = 0; I < Large.size(); ++I)
        Large[I] = static_cast<char>(I * 7 + I / 4096);
    TestServer Server({{HttpResponse("HTTP/1.1 200 OK", {}, Large)}}, ServerIdentity());
    TFPHTTPClient Client;
    Configure(Client);

    const std::string Body = Client.Get(AddressOf(Server, "/", "https", "localhost"));
    EXPECT_EQ(Body.size(), Large.size());
    EXPECT_TRUE(Body == Large);
}

TEST(HttpClientBody, InterimAnswerIsSkipped)
{
    TestServer Server({{"HTTP/1.1 100 Continue\r\n\r\n" + Ok("after interim")}});
    TFPHTTPClient Client;
    Configure(Client);
    EXPECT_EQ(Client.Get(AddressOf(Server, "/")), "after interim");
}

} // namespace
