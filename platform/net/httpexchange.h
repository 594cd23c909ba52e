#pragma once

#include "platform/net/httpaddress.h"

#include <optional>
#include <string>

namespace vxnet {

struct HttpExchangeSettings
{
    int ConnectTimeout = 0; // ms for the TCP connection
    int StallTimeout = 0;   // ms without a received byte
    std::string TrustedCAFile;
};

// The judged head of an answer, and the body when the status is 200.
struct HttpAnswer
{
    long Status = 0;
    std::optional<std::string> Location; // the last "Location" value, without outer blanks/tabs
    std::string Body;                    // read only for status 200
};

// Sends one GET for Address on a new connection and closes it after the answer. The body of an
// answer other than 200 is not read. Raises EHTTPClient when no complete answer arrives.
HttpAnswer PerformHttpGet(const HttpAddress& Address, const HttpExchangeSettings& Settings);

} // namespace vxnet
