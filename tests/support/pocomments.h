#pragma once

#include <cstddef>
#include <string>

namespace vxtest {

// Text, a PO file, grown to Size bytes with comment lines of at most 80 bytes: libgettextpo grows
// its buffer for a line in small steps, which takes minutes for a line of megabytes where realloc
// has to copy, as under AddressSanitizer.
std::string GrownWithComments(std::string Text, std::size_t Size);

} // namespace vxtest
