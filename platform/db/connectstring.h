#pragma once

#include <string>

namespace vxdb {

// What a connection string of the form "Key=Value;Key=Value" asks for. Keys are matched
// without regard to letter case; the SQLite provider is the only one there is.
struct ConnectParams
{
    std::string Database;
    bool ForceCreateDatabase = false;
};

// Raises EUniError for an unknown key, a provider other than SQLite, a value that is not
// True or False where one is expected, or a missing database name.
ConnectParams ParseConnectString(const std::string& ConnectString);

} // namespace vxdb
