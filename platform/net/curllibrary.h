#pragma once

// Only for the types and constants of libcurl and OpenSSL: their functions are reached through
// CurlFunctions.
#include <curl/curl.h>
#include <openssl/ssl.h>

namespace vxnet {

// The libcurl entry points the client calls, resolved from the shared library at run time, and
// those of the OpenSSL that libcurl runs on with which it watches how TLS connections end.
struct CurlFunctions
{
    decltype(&curl_easy_init) EasyInit;
    decltype(&curl_easy_setopt) EasySetopt;
    decltype(&curl_easy_perform) EasyPerform;
    decltype(&curl_easy_getinfo) EasyGetinfo;
    decltype(&curl_easy_strerror) EasyStrerror;
    decltype(&curl_easy_cleanup) EasyCleanup;
    decltype(&curl_slist_append) SlistAppend;
    decltype(&curl_slist_free_all) SlistFreeAll;
    decltype(&SSL_CTX_set_info_callback) SslCtxSetInfoCallback;
    decltype(&SSL_CTX_set_ex_data) SslCtxSetExData;
    decltype(&SSL_CTX_get_ex_data) SslCtxGetExData;
    decltype(&SSL_get_SSL_CTX) SslGetSslCtx;
};

// Loads and initialises libcurl on the first call, in the calling thread, so that a program that
// never makes a request neither maps the library and its dependencies nor runs their
// constructors. Safe to call from any thread. Raises EHTTPClient, on this and every later call,
// when the library or one of its functions cannot be loaded, libcurl does not use OpenSSL for TLS,
// or libcurl cannot be initialised.
const CurlFunctions& LoadCurl();

} // namespace vxnet
