#pragma once

#include <string>

namespace vxnet {

// What one request needs to know about an "http" or "https" address.
struct HttpAddress
{
    bool Secure = false;
    std::string Host; // as the address writes it
    std::string Port; // as the address writes it; empty when it names none
    unsigned short PortNumber = 0;
    std::string
        Target; // path ("/" when none) and "?" query, exactly as written; never the fragment

    // The Host header's value: the host as written, with ":" and the port when one is named.
    std::string HostHeader() const { return Port.empty() ? Host : Host + ":" + Port; }
};

// Splits Address; raises EHTTPClient when its scheme is not "http" or "https" (any case), when it
// names no host, when its port is not a number from 1 to 65535 (or a bracketed host is followed by
// anything but ":" and the port), or when its host or target holds a byte from 0x00 to 0x20 or
// 0x7F.
HttpAddress ParseHttpAddress(const std::string& Address);

} // namespace vxnet
