#pragma once

#include <string>

namespace vxtest {

// A file of the test certificate authority made at configure time: "ca.pem" (the CA),
// "server.pem"/"server.key" (localhost and 127.0.0.1, signed by the CA), "wrongname.pem"/
// "wrongname.key" (wrong.invalid, signed by the CA) and "selfsigned.pem"/"selfsigned.key"
// (localhost, signed by nobody the client trusts).
inline std::string TestCaFile(const std::string& Name)
{
    return std::string(VX_TESTCA_DIR) + "/" + Name;
}

} // namespace vxtest
