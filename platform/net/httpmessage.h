#pragma once

#include "platform/net/httpaddress.h"

#include <string>
#include <string_view>
#include <vector>

namespace vxnet {

// The header lines of a GET for Address as they are handed to libcurl, without line ends. libcurl
// writes the request line "GET " Address.Target " HTTP/1.1" before them and ends every line with
// CR LF.
std::vector<std::string> RequestHeaderLines(const HttpAddress& Address);

// The value of a header field, from what follows the colon in its line: the line end and the
// blanks and tabs at either end are dropped, every other byte is kept.
std::string_view HeaderFieldValue(std::string_view AfterColon);

} // namespace vxnet
