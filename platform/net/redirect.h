#pragma once

#include "platform/net/httpaddress.h"

#include <string>

namespace vxnet {

// Where a redirect answer sends the client next.
struct RedirectHop
{
    std::string Address; // as resolved; the base for the hop after this one
    HttpAddress Target;
};

// Resolves Location, the value of a redirect answer's "Location" field (empty when it has none),
// against Base, the address that gave the answer. Raises EHTTPClient when the result is no
// address that ParseHttpAddress accepts, or when it leads from https to plain http.
RedirectHop ResolveRedirect(const std::string& Base, const std::string& Location);

} // namespace vxnet
