#pragma once

// Only for libcurl's types and constants: its functions are reached through CurlFunctions.
#include <curl/curl.h>

namespace vxnet {

// The libcurl entry points the client calls, resolved from the shared library at run time.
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
};

// Loads and initialises libcurl on the first call, in the calling thread, so that a program that
// never makes a request neither maps the library and its dependencies nor runs their
// constructors. Safe to call from any thread. Raises EHTTPClient, on this and every later call,
// when the library or one of its functions cannot be loaded or libcurl cannot be initialised.
const CurlFunctions& LoadCurl();

} // namespace vxnet
