#pragma once

#include <optional>
#include <string>

namespace vxclasses {

// The text of the form description stored in the program under that resource name.
std::optional<std::string> FindFormResource(const std::string& ResourceName);

} // namespace vxclasses
