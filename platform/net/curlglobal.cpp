/*
 * Runs libcurl's global initialisation once per process and raises EHTTPClient for a failed result
 * on that call and every later one.
 */
#include "platform/net/curlglobal.h"

#include "platform/net/httpclient.h"

#include <curl/curl.h>
#include <mutex>

namespace vxnet {

void EnsureCurlInitialised()
{
    static std::once_flag Once;
    // Kept static so that every later call sees the first call's outcome, since call_once never
    // retries after a completed run.
    static CURLcode Result = CURLE_OK;
    std::call_once(Once, [] { Result = curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (Result != CURLE_OK)
        throw EHTTPClient(std::string("Cannot initialise libcurl: ") + curl_easy_strerror(Result));
}

} // namespace vxnet
