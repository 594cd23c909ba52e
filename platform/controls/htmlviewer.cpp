/*
 * Registers THtmlViewer under its class name and backs it with a QTextBrowser that does not follow
 * links on its own. Reading a description stores the integer print and history settings and the
 * BorderStyle and DefFontColor identifiers as read. NoSelect alone changes how the browser
 * responds to the user, and every other property falls through to TControl.
 */
#include "platform/controls/htmlviewer.h"

#include "platform/classes/classregistry.h"
#include "platform/classes/reader.h"
#include "platform/controls/propertyvalues.h"

#include <QTextBrowser>

static vxclasses::ComponentClassRegistration<THtmlViewer> RegisterTHtmlViewer("THtmlViewer");

THtmlViewer::THtmlViewer(TComponent* AOwner) : TControl(AOwner, new QTextBrowser)
{
    // With link opening off, a clicked link does not replace the shown document.
    Browser().setOpenLinks(false);
}

QTextBrowser& THtmlViewer::Browser() const
{
    return *static_cast<QTextBrowser*>(Widget());
}

void THtmlViewer::SetNoSelect(bool Value)
{
    FNoSelect = Value;
    // With NoSelect, only links react to mouse and keyboard, so the text cannot be selected.
    // Without it, the full text browser interaction, including selection, comes back.
    Browser().setTextInteractionFlags(FNoSelect ? Qt::LinksAccessibleByMouse |
                                                      Qt::LinksAccessibleByKeyboard
                                                : Qt::TextBrowserInteraction);
}

void THtmlViewer::SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                              TReader& Reader)
{
    // Built on each call because the pointers point into this object's own fields.
    const std::pair<const char*, int*> IntegerProperties[] = {
        {"HistoryMaxCount", &HistoryMaxCount}, {"PrintMarginBottom", &PrintMarginBottom},
        {"PrintMarginLeft", &PrintMarginLeft}, {"PrintMarginRight", &PrintMarginRight},
        {"PrintMarginTop", &PrintMarginTop},   {"PrintScale", &PrintScale},
    };
    // A name from the table whose value is not an integer goes on to the checks below, and from
    // there to TControl.
    if (Value.Kind == vxclasses::PropValue::vaInt)
        for (const auto& [Property, Field] : IntegerProperties)
            if (PropName == Property) {
                *Field = static_cast<int>(Value.Integer);
                return;
            }
    if (PropName == "BorderStyle" && Value.Kind == vxclasses::PropValue::vaIdent)
        BorderStyle = Value.Text;
    else if (PropName == "DefFontColor" && Value.Kind == vxclasses::PropValue::vaIdent)
        DefFontColor = Value.Text;
    else if (PropName == "NoSelect" && vxcontrols::IsBoolean(Value))
        SetNoSelect(Value.IsTrue());
    else if (PropName == "AutoSize" && vxcontrols::IsBoolean(Value))
        AutoSize = Value.IsTrue();
    else
        TControl::SetProperty(PropName, Value, Reader);
}
