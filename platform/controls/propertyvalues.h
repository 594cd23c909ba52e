#pragma once

#include "platform/classes/reader.h"

#include <string>

namespace vxcontrols {

inline bool IsBoolean(const vxclasses::PropValue& Value)
{
    return Value.Kind == vxclasses::PropValue::vaIdent &&
           (Value.Text == "True" || Value.Text == "False");
}

// Where a form designer drew a non-visual component ("Left", "Top"); nothing at run time.
inline bool IsDesignerPosition(const std::string& PropName, const vxclasses::PropValue& Value)
{
    return Value.Kind == vxclasses::PropValue::vaInt && (PropName == "Left" || PropName == "Top");
}

} // namespace vxcontrols
