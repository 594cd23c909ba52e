/*
 * Checks how TFPHTTPClient::Get turns a scripted TestServer answer into a body string: by
 * Content-Length, by chunked coding, or by reading until the connection ends, with MaxBodySize
 * capping the decoded body. BodyTest runs each case over plain TCP and over TLS. A case either
 * yields its expected bytes unchanged or makes Get throw EHTTPClient. TlsEndTest checks which
 * answers need TLS's closing message. EndlessAnswerTest runs Get on another thread to show that an
 * answer without an end fails and closes the connection, and two single tests cover the largest
 * body and an interim answer.
 */
#include "tests/net/clientfixture.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using namespace vxtest;
using namespace std::chrono_literals;

namespace {

// Bytes that a text conversion could alter: 9, then 4 holding two zero bytes, then 11 more, 24 in
// all. The explicit lengths keep the zeros, where a plain C string would stop.
const std::string OddBytes = std::string("\xEF\xBB\xBF"
                                         "line\r\n",
                                         9) +
                             std::string("a\0b\0", 4) + "\xFF\xFE\xC0\x80\xED\xA0\x80 end";

// One chunk of the chunked transfer coding: size in hexadecimal, CR LF, data, CR LF.
std::string Chunk(const std::string& Data)
{
    // %zx gives lowercase hexadecimal without leading zeros: 10 bytes give "a", and 17 give "11".
    char Size[16];
    std::snprintf(Size, sizeof Size, "%zx", Data.size());
    // Size decays to a pointer, so the parenthesised std::string supplies the operator+ that joins
    // the parts instead of pointer arithmetic.
    return Size + ("\r\n" + Data) + "\r\n";
}

// Exactly MaxBodySize bytes, with one more in OverTheCap, to pin the cap's boundary from both
// sides.
const std::string AtTheCap(TFPHTTPClient::MaxBodySize, 'c');
const std::string OverTheCap = AtTheCap + "!";

struct BodyCase
{
    const char* Name;
    std::string Answer;
    bool Succeeds;
    std::string Body; // when it succeeds
};

// gtest prints the name instead of the case's bytes, which run to MaxBodySize in the cap cases.
void PrintTo(const BodyCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

// Each case runs over plain TCP and over TLS.
class BodyTest : public testing::TestWithParam<std::tuple<BodyCase, bool>>
{};

TEST_P(BodyTest, IsReadAsItsFramingSays)
{
    const auto& [Case, Tls] = GetParam();
    // The optional identity decides the transport: with one, the server speaks TLS, and the
    // address uses https and localhost.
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

// Builds names such as "ChunkedOverTls" from the case name and the transport flag.
std::string BodyCaseName(const testing::TestParamInfo<std::tuple<BodyCase, bool>>& Info)
{
    return std::string(std::get<0>(Info.param).Name) +
           (std::get<1>(Info.param) ? "OverTls" : "OverTcp");
}

const std::string ChunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
const std::string Release = "VERSION=9.9.9\nURL=https://example.org/dl";

// A 200 answer with the given header lines and body.
std::string OkWith(const std::vector<std::string>& Headers, const std::string& Body)
{
    return HttpResponse("HTTP/1.1 200 OK", Headers, Body);
}

// "ContentLengthStopsReading" expects 3 of the 6 bytes sent. "ContentLengthCutOff" and the chunked
// cut-offs fail because the connection ends before the framed end. "ChunkDataWithoutCrLf" fails
// because 5 data bytes must be followed by CR LF. A Content-Encoding passes through undecoded.
// "OddBytesChunked" splits the 24 bytes into chunks of sizes "7" and "11".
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
                     ChunkedHead + Chunk(OddBytes.substr(0, 7)) + Chunk(OddBytes.substr(7)) +
                         "0\r\n\r\n",
                     true, OddBytes},
            BodyCase{"ContentCodingNotUndone",
                     HttpResponse("HTTP/1.1 200 OK", {"Content-Encoding: gzip"}, "\x1f\x8b raw"),
                     true, "\x1f\x8b raw"},
            BodyCase{"ContentLengthAtTheCap",
                     HttpResponse("HTTP/1.1 200 OK",
                                  {"Content-Length: " + std::to_string(AtTheCap.size())}, AtTheCap),
                     true, AtTheCap},
            BodyCase{"ContentLengthOverTheCap",
                     HttpResponse("HTTP/1.1 200 OK",
                                  {"Content-Length: " + std::to_string(OverTheCap.size())},
                                  OverTheCap),
                     false, ""},
            BodyCase{"ReadToCloseOverTheCap", HttpResponse("HTTP/1.1 200 OK", {}, OverTheCap),
                     false, ""},
            // The cap counts the decoded body, not the bytes of the coding.
            BodyCase{"ChunkedAtTheCap",
                     ChunkedHead + Chunk(AtTheCap.substr(0, 1000)) + Chunk(AtTheCap.substr(1000)) +
                         "0\r\n\r\n",
                     true, AtTheCap},
            BodyCase{"ChunkedOverTheCap", ChunkedHead + Chunk(AtTheCap) + Chunk("!") + "0\r\n\r\n",
                     false, ""}),
        testing::Bool()),
    BodyCaseName);

// A Content-Length that is not one number the client can hold leaves the answer without a known
// end: the request fails, whatever else the head says about the body.
INSTANTIATE_TEST_SUITE_P(
    ContentLengths, BodyTest,
    testing::Combine(
        testing::Values(
            // The largest count the client holds: the short body is cut short.
            BodyCase{"Largest", OkWith({"Content-Length: 9223372036854775807"}, Release), false,
                     ""},
            BodyCase{"OneBeyondLargest", OkWith({"Content-Length: 9223372036854775808"}, Release),
                     false, ""},
            BodyCase{"FarBeyondLargest",
                     OkWith({"Content-Length: 99999999999999999999999"}, Release), false, ""},
            BodyCase{"Negative", OkWith({"Content-Length: -1"}, Release), false, ""},
            BodyCase{"NotANumber", OkWith({"Content-Length: five"}, Release), false, ""},
            BodyCase{"Empty", OkWith({"Content-Length:"}, Release), false, ""},
            BodyCase{"DigitsThenMore", OkWith({"Content-Length: 5abc"}, "hello"), false, ""},
            BodyCase{"PlusSign", OkWith({"Content-Length: +5"}, "hello"), false, ""},
            BodyCase{"List", OkWith({"Content-Length: 5, 5"}, "hello"), false, ""},
            BodyCase{"TwoDifferent",
                     OkWith({"Content-Length: 5", "Content-Length: 7"}, "hello, world"), false, ""},
            BodyCase{"OneBeyondLargestBesideChunked",
                     OkWith({"Transfer-Encoding: chunked", "Content-Length: 9223372036854775808"},
                            Chunk(Release) + "0\r\n\r\n"),
                     false, ""},
            BodyCase{"TwoEqual", OkWith({"Content-Length: 5", "content-length: 5"}, "hello"), true,
                     "hello"},
            BodyCase{"LeadingZeros", OkWith({"Content-Length: 0005"}, "hello"), true, "hello"},
            BodyCase{"BlanksAround", OkWith({"Content-Length: \t 5 \t"}, "hello"), true, "hello"}),
        testing::Bool()),
    BodyCaseName);

// Over TLS, a body that runs to the end of the connection is whole only when the server ends it
// with TLS's closing message (close_notify): a bare TCP end may come from anyone on the path
// cutting the answer short. A body whose end its framing marks is whole once that end has
// arrived, however the connection ends after it.
struct TlsEndCase
{
    const char* Name;
    std::string Answer;
    // Describes only how the TCP connection ends, after the answer's bytes have been sent.
    bool CloseNotify; // else the server ends the TCP connection without it
    bool Succeeds;
    std::string Body; // when it succeeds
};

// Prints only the name, so gtest does not dump the answer.
void PrintTo(const TlsEndCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class TlsEndTest : public testing::TestWithParam<TlsEndCase>
{};

TEST_P(TlsEndTest, BodyToTheEndNeedsTheClosingMessage)
{
    const TlsEndCase& Case = GetParam();
    ScriptedReply Reply{Case.Answer};
    // WithoutCloseNotify makes the server end TCP without TLS's closing message.
    Reply.WithoutCloseNotify = !Case.CloseNotify;
    TestServer Server({Reply}, ServerIdentity());
    TFPHTTPClient Client;
    Configure(Client);
    const std::string Address = AddressOf(Server, "/", "https", "localhost");

    if (Case.Succeeds)
        EXPECT_EQ(Client.Get(Address), Case.Body);
    else
        EXPECT_THROW(Client.Get(Address), EHTTPClient);
}

// "Connection: close" with no length leaves this body running to the connection's end, so only
// close_notify can show it is whole.
const std::string ReleaseToTheEnd = OkWith({"Connection: close"}, Release);

// "ContentLengthThenCutOff" and "ChunkedThenCutOff" succeed without close_notify because their
// framing ends the body first. Every answer that runs to the end fails when close_notify is
// missing, even an empty or HTTP/1.0 one.
INSTANTIATE_TEST_SUITE_P(
    HttpClientBody, TlsEndTest,
    testing::Values(TlsEndCase{"ToTheEndClosedCleanly", ReleaseToTheEnd, true, true, Release},
                    TlsEndCase{"ToTheEndCutOff", ReleaseToTheEnd, false, false, ""},
                    TlsEndCase{"EmptyToTheEndCutOff", OkWith({}, ""), false, false, ""},
                    TlsEndCase{"Http10ToTheEndCutOff", HttpResponse("HTTP/1.0 200 OK", {}, Release),
                               false, false, ""},
                    TlsEndCase{"ContentLengthThenCutOff", Ok(Release), false, true, Release},
                    // A transfer coding other than chunked makes the length no end marker: the body
                    // runs to the end of the connection.
                    TlsEndCase{"TransferCodedLengthCutOff",
                               OkWith({"Transfer-Encoding: identity",
                                       "Content-Length: " + std::to_string(Release.size())},
                                      Release),
                               false, false, ""},
                    TlsEndCase{"ChunkedThenCutOff", ChunkedHead + Chunk(Release) + "0\r\n\r\n",
                               false, true, Release}),
    [](const testing::TestParamInfo<TlsEndCase>& Info) { return Info.param.Name; });

TEST(HttpClientBody, BodyOfTheLargestSizeIsCollectedWhole)
{
    std::string Large(TFPHTTPClient::MaxBodySize, '\0');
    // Each byte mixes its index with its 4096-byte block number, so a lost, repeated or swapped
    // block changes the body.
    for (std::size_t I = 0; I < Large.size(); ++I)
        Large[I] = static_cast<char>(I * 7 + I / 4096);
    // No length is given, so this body of MaxBodySize bytes is read until the TLS connection
    // closes.
    TestServer Server({{HttpResponse("HTTP/1.1 200 OK", {}, Large)}}, ServerIdentity());
    TFPHTTPClient Client;
    Configure(Client);

    const std::string Body = Client.Get(AddressOf(Server, "/", "https", "localhost"));
    EXPECT_EQ(Body.size(), Large.size());
    // EXPECT_TRUE on the comparison avoids printing two bodies of MaxBodySize bytes when they
    // differ.
    EXPECT_TRUE(Body == Large);
}

// An answer without end must neither grow the client nor keep it reading, whether or not its
// body grows: the request fails, and the server sees the connection go.
struct EndlessCase
{
    const char* Name;
    std::string Head;   // sent once
    std::string Repeat; // sent again and again after it
};

void PrintTo(const EndlessCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class EndlessAnswerTest : public testing::TestWithParam<EndlessCase>
{};

TEST_P(EndlessAnswerTest, FailsAndClosesTheConnection)
{
    ScriptedReply Endless{GetParam().Head};
    Endless.Endless = GetParam().Repeat;
    auto Server =
        std::make_unique<TestServer>(std::vector<ScriptedReply>{Endless}, ServerIdentity());
    const std::string Address = AddressOf(*Server, "/", "https", "localhost");
    // Get runs on another thread so that a client that never returns cannot hang the test. Address
    // outlives every wait on the future below.
    auto Request = std::async(std::launch::async, [&Address] {
        TFPHTTPClient Client;
        Configure(Client);
        return Client.Get(Address);
    });

    const bool Returned = Request.wait_for(10s) == std::future_status::ready;
    EXPECT_TRUE(Returned) << "still reading after 10 s";
    if (!Returned)
        Server.reset(); // ends the stream, so that the request can return
    // get rethrows whatever the client threw, and that must be EHTTPClient.
    EXPECT_THROW(Request.get(), EHTTPClient);
    if (Returned) {
        // The server may notice the close a little after Get returns, so its record is polled
        // every 10 ms for up to 10 s.
        const auto ConnectionEnded = [&Server] { return Server->Outcomes().at(0).Ended; };
        const auto Deadline = std::chrono::steady_clock::now() + 10s;
        while (!ConnectionEnded() && std::chrono::steady_clock::now() < Deadline)
            std::this_thread::sleep_for(10ms);
        EXPECT_TRUE(ConnectionEnded()) << "the client keeps the connection open";
        // Shows that the server kept sending past MaxBodySize bytes before the connection ended.
        EXPECT_GT(Server->Outcomes().at(0).BytesSent, TFPHTTPClient::MaxBodySize);
    }
}

// Four kinds of endless answer: a body of endless 16 KiB chunks, a chunk-size line whose extension
// never ends, an unframed body that never closes, and a header line that never ends.
INSTANTIATE_TEST_SUITE_P(
    HttpClientBody, EndlessAnswerTest,
    testing::Values(
        EndlessCase{"ChunkedBody", ChunkedHead, Chunk(std::string(16 * 1024, 'e'))},
        EndlessCase{"ChunkExtension", ChunkedHead + "5;x=", std::string(16 * 1024, 'a')},
        EndlessCase{"BodyUntilClose", "HTTP/1.1 200 OK\r\n\r\n", std::string(16 * 1024, 'b')},
        EndlessCase{"HeaderLine", "HTTP/1.1 200 OK\r\nX-Long: ", std::string(16 * 1024, 'h')}),
    [](const testing::TestParamInfo<EndlessCase>& Info) { return Info.param.Name; });

TEST(HttpClientBody, InterimAnswerIsSkipped)
{
    // The 100 answer has no body and must be passed over for the 200 that follows on the same
    // connection.
    TestServer Server({{"HTTP/1.1 100 Continue\r\n\r\n" + Ok("after interim")}});
    TFPHTTPClient Client;
    Configure(Client);
    EXPECT_EQ(Client.Get(AddressOf(Server, "/")), "after interim");
}

} // namespace
