#include "platform/net/curllibrary.h"

#include "platform/net/httpclient.h"

#include <dlfcn.h>
#include <mutex>
#include <openssl/crypto.h>
#include <string>

namespace vxnet {

namespace {

struct LoadedCurl
{
    CurlFunctions Functions{};
    std::string Failure; // empty when Functions are usable
};

std::string LoadFailure()
{
    const char* Reason = dlerror();
    return std::string("libcurl could not be loaded: ") + (Reason ? Reason : "unknown reason");
}

template <typename Function> bool Resolve(void* Library, const char* Name, Function& Target)
{
    Target = reinterpret_cast<Function>(dlsym(Library, Name));
    return Target != nullptr;
}

std::string Load(CurlFunctions& Functions)
{
    // The OpenSSL flavour of libcurl; the GnuTLS and NSS flavours carry other file names (what the
    // library is built on is checked below all the same).
    // The library stays loaded for the rest of the process: libcurl's global state would have
    // to be torn down first, and there is no moment known to be free of requests.
    void* Library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (Library == nullptr)
        return LoadFailure();

    auto SelectTls = decltype(&curl_global_sslset){};
    auto GlobalInit = decltype(&curl_global_init){};
    if (!Resolve(Library, "curl_global_sslset", SelectTls) ||
        !Resolve(Library, "curl_global_init", GlobalInit) ||
        !Resolve(Library, "curl_easy_init", Functions.EasyInit) ||
        !Resolve(Library, "curl_easy_setopt", Functions.EasySetopt) ||
        !Resolve(Library, "curl_easy_perform", Functions.EasyPerform) ||
        !Resolve(Library, "curl_easy_getinfo", Functions.EasyGetinfo) ||
        !Resolve(Library, "curl_easy_strerror", Functions.EasyStrerror) ||
        !Resolve(Library, "curl_easy_cleanup", Functions.EasyCleanup) ||
        !Resolve(Library, "curl_slist_append", Functions.SlistAppend) ||
        !Resolve(Library, "curl_slist_free_all", Functions.SlistFreeAll))
        return LoadFailure();

    // The client hooks into the OpenSSL context of every TLS connection to learn whether it ended
    // with TLS's closing message (see httpexchange.cpp), which needs OpenSSL to be the TLS library
    // that libcurl uses; the GnuTLS and NSS flavours, or a library built on another, would hand
    // over a context of another kind. The call also picks OpenSSL in a libcurl built with several
    // TLS libraries.
    if (SelectTls(CURLSSLBACKEND_OPENSSL, nullptr, nullptr) != CURLSSLSET_OK)
        return "libcurl does not use OpenSSL for TLS";
    // Looked up through libcurl's handle, which finds them in the OpenSSL that libcurl runs on.
    auto InitCrypto = decltype(&OPENSSL_init_crypto){};
    if (!Resolve(Library, "OPENSSL_init_crypto", InitCrypto) ||
        !Resolve(Library, "SSL_CTX_set_info_callback", Functions.SslCtxSetInfoCallback) ||
        !Resolve(Library, "SSL_CTX_set_ex_data", Functions.SslCtxSetExData) ||
        !Resolve(Library, "SSL_CTX_get_ex_data", Functions.SslCtxGetExData) ||
        !Resolve(Library, "SSL_get_SSL_CTX", Functions.SslGetSslCtx))
        return LoadFailure();

    // The requests run on a thread that the process does not wait for when it ends. OpenSSL's own
    // clean-up at exit would free its tables under that thread's feet while it is still starting
    // OpenSSL or in a TLS handshake, so OpenSSL is started without it, before libcurl starts it.
    if (InitCrypto(OPENSSL_INIT_NO_ATEXIT, nullptr) != 1)
        return "Cannot initialise OpenSSL for libcurl";
    const CURLcode Result = GlobalInit(CURL_GLOBAL_DEFAULT);
    if (Result != CURLE_OK)
        return std::string("Cannot initialise libcurl: ") + Functions.EasyStrerror(Result);
    return {};
}

} // namespace

const CurlFunctions& LoadCurl()
{
    static std::once_flag Once;
    static LoadedCurl Curl;
    std::call_once(Once, [] { Curl.Failure = Load(Curl.Functions); });
    if (!Curl.Failure.empty())
        throw EHTTPClient(Curl.Failure);
    return Curl.Functions;
}

} // namespace vxnet
