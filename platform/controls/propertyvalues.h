#pragma once

#include "platform/classes/reader.h"

#include <string>

namespace vxcontrols {

inline bool IsBoolean(const TPropValue& Value)
{
    return Value.Kind == TPropValue::vaIdent && (Value.Text == "True" || Value.Text == "False");
}

// Where a form designer drew a non-visual component ("Left", "Top"); nothing at run time.
inline bool IsDesignerPosition(const std::string& PropName, const TPropValue& Value)
{
    return Value.Kind == TPropValue::vaInt && (PropName == "Left" || PropName == "Top");
}

} // namespace vxcontrols
