#pragma once

#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>

namespace vxtest {

// The IPv4 socket address of Port on 127.0.0.1.
inline sockaddr_in LoopbackAddress(std::uint16_t Port)
{
    sockaddr_in Address{};
    Address.sin_family = AF_INET;
    Address.sin_port = htons(Port);
    Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return Address;
}

} // namespace vxtest
