#pragma once

#include "platform/classes/component.h"
#include "platform/classes/reader.h"
#include "platform/controls/control.h"

#include <QRect>
#include <QWidget>

#include <ostream>
#include <stdexcept>

// A top-level container read from the test description stored under its class name.
class TTestFrame : public TWinControl
{
public:
    TTestFrame() : TWinControl(nullptr, new QWidget) {}
};

template <class T> T& Find(const TComponent& Root, const std::string& Name)
{
    auto* Found = dynamic_cast<T*>(Root.FindComponent(Name));
    if (!Found)
        throw std::runtime_error("no component " + Name + " of the expected class");
    return *Found;
}

// Where the control's widget lies in its parent.
inline QRect Placed(const TControl& Control)
{
    return Control.Widget()->geometry();
}

inline QRect Stored(const TControl& Control)
{
    return {Control.Left(), Control.Top(), Control.Width(), Control.Height()};
}

inline void PrintTo(const QRect& Rect, std::ostream* Out)
{
    *Out << Rect.x() << "," << Rect.y() << "," << Rect.width() << "," << Rect.height();
}
