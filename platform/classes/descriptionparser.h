#pragma once

#include "platform/classes/reader.h"

#include <string>
#include <utility>
#include <vector>

namespace vxclasses {

// One object of a form description: "object Name: TClass", its properties, its children, "end".
struct ObjectNode
{
    std::string Name;
    std::string ClassName;
    std::vector<std::pair<std::string, PropValue>> Properties;
    std::vector<ObjectNode> Children;
};

// Parses the text form of a description. Values: integers, 'strings' (with '' for a quote and
// #NNN for a code point, pieces joined directly), identifiers, {hex bytes}, <> collections.
// Raises EReadError with the line number on anything else.
ObjectNode ParseDescription(const std::string& Text);

} // namespace vxclasses
