#pragma once

#include <optional>
#include <string>

// The text of the form description stored in the program under that resource name.
std::optional<std::string> FindFormResource(const std::string& ResourceName);
