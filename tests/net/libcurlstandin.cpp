// Built as a file named libcurl.so.4 that loads but carries none of the functions the client
// needs, to stand in for a broken or foreign libcurl.
extern "C" const char* curl_version()
{
    return "stand-in without transfer functions";
}
