#include "platform/net/httpclient.h"

#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

using testing::HasSubstr;
using testing::StartsWith;

namespace {

// Every request fails, the first one and the next, with a message that Message matches.
void ExpectEveryRequestToFail(const testing::Matcher<const std::string&>& Message)
{
    TFPHTTPClient Client;
    for (int Attempt = 1; Attempt <= 2; ++Attempt) {
        SCOPED_TRACE("attempt " + std::to_string(Attempt));
        try {
            Client.Get("http://127.0.0.1:9/");
            ADD_FAILURE() << "the request succeeded";
        } catch (const EHTTPClient& Error) {
            EXPECT_THAT(Error.Message(), Message);
        }
    }
}

// Runs with LD_LIBRARY_PATH naming one folder whose libcurl.so.4 is found before the system's and
// cannot serve: an empty file, or a library without libcurl's functions.
TEST(HttpClientWithoutLibcurl, EveryRequestFailsNamingTheReason)
{
    const char* StandInFolder = std::getenv("LD_LIBRARY_PATH");
    ASSERT_NE(StandInFolder, nullptr) << "run through ctest, which sets LD_LIBRARY_PATH";
    // The loader's own reason, which names the file it tried.
    ExpectEveryRequestToFail(
        testing::AllOf(StartsWith("libcurl could not be loaded: "),
                       HasSubstr(std::string(StandInFolder) + "/libcurl.so.4")));
}

// Runs with LD_LIBRARY_PATH naming a folder whose libcurl.so.4 is libcurl built on GnuTLS: the
// client watches how TLS connections end through OpenSSL, so it refuses to run on any other.
TEST(HttpClientOnGnuTlsLibcurl, EveryRequestFailsNamingTheReason)
{
    ExpectEveryRequestToFail(testing::Eq("libcurl does not use OpenSSL for TLS"));
}

} // namespace
