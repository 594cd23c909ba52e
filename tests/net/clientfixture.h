#pragma once

#include "platform/net/httpclient.h"
#include "tests/support/testca.h"
#include "tests/support/testserver.h"

#include <string>

namespace vxtest {

inline std::string AddressOf(const TestServer& Server, const std::string& Target,
                             const std::string& Scheme = "http",
                             const std::string& Host = "127.0.0.1")
{
    return Scheme + "://" + Host + ":" + std::to_string(Server.Port()) + Target;
}

// A client as the program uses it, trusting the test CA.
inline TFPHTTPClient& Configure(TFPHTTPClient& Client)
{
    Client.AllowRedirect = true;
    Client.TrustedCAFile = TestCaFile("ca.pem");
    return Client;
}

} // namespace vxtest
