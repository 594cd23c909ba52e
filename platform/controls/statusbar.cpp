/*
 * Wraps a Qt status bar that shows only a simple text. When read, SimpleText sets that text, a
 * Panels collection is swallowed, and the rest goes to the base control.
 */
#include "platform/controls/statusbar.h"

#include "platform/classes/classregistry.h"
#include "platform/classes/reader.h"

#include <QStatusBar>

static vxclasses::ComponentClassRegistration<TStatusBar> RegisterTStatusBar("TStatusBar");

TStatusBar::TStatusBar(TComponent* AOwner) : TControl(AOwner, new QStatusBar)
{
    Bar().setSizeGripEnabled(true);
    SetAlign(TAlign::alBottom);
    // The height comes from the bar's own size hint; position and width are left at 0.
    SetBounds(0, 0, 0, Bar().sizeHint().height());
}

QStatusBar& TStatusBar::Bar() const
{
    // The cast is valid because the constructor always gives the control a QStatusBar.
    return *static_cast<QStatusBar*>(Widget());
}

void TStatusBar::SetSimpleText(const std::string& Value)
{
    Bar().showMessage(QString::fromStdString(Value));
}

void TStatusBar::SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                             TReader& Reader)
{
    if (PropName == "SimpleText" && Value.Kind == vxclasses::PropValue::vaString)
        SetSimpleText(Value.Text);
    else if (PropName == "Panels" && Value.Kind == vxclasses::PropValue::vaCollection)
        ; // no panels of its own: the simple panel shows the text
    else
        TControl::SetProperty(PropName, Value, Reader);
}
