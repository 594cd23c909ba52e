#pragma once

#include "platform/classes/reader.h"

#include <string>
#include <utility>
#include <vector>

// One object of a form description: "object Name: TClass", its properties, its children, "end".
struct TObjectNode
{
    std::string Name;
    std::string ClassName;
    std::vector<std::pair<std::string, TPropValue>> Properties;
    std::vector<TObjectNode> Children;
};

// Parses the text form of a description. Values: integers, 'strings' (with '' for a quote and
// #NNN for a code point, pieces joined directly), identifiers, {hex bytes}, <> collections.
// Raises EReadError with the line number on anything else.
TObjectNode ParseDescription(const std::string& Text);
