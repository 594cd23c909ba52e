#include "platform/net/httpclient.h"

#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

using testing::HasSubstr;
using testing::StartsWith;

namespace {

// Runs with LD_LIBRARY_PATH naming one folder whose libcurl.so.4 is found before the system's and
// cannot serve: an empty file, or a library without libcurl's functions.
TEST(HttpClientWithoutLibcurl, EveryRequestFailsNamingTheReason)
{
    const char* StandInFolder = std::getenv("LD_LIBRARY_PATH");
    ASSERT_NE(StandInFolder, nullptr) << "run through ctest, which sets LD_LIBRARY_PATH";

    TFPHTTPClient Client;
    for (int Attempt = 1; Attempt <= 2; ++Attempt) {
        SCOPED_TRACE("attempt " + std::to_string(Attempt));
        try {
            Client.Get("http://127.0.0.1:9/");
            ADD_FAILURE() << "the request succeeded";
        } catch (const EHTTPClient& Error) {
            EXPECT_THAT(Error.Message(), StartsWith("libcurl could not be loaded: "));
            // The loader's own reason, which names the file it tried.
            EXPECT_THAT(Error.Message(), HasSubstr(std::string(StandInFolder) + "/libcurl.so.4"));
        }
    }
}

} // namespace
