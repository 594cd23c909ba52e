#pragma once

#include "platform/controls/control.h"

#include <string>

class QTextBrowser;

// A view of an HTML document; until one is loaded it shows an empty page. The display options of
// its description are kept as read; NoSelect is the one that changes what the user can do.
class THtmlViewer : public TControl
{
public:
    explicit THtmlViewer(TComponent* AOwner);

    QTextBrowser& Browser() const;

    std::string BorderStyle;
    std::string DefFontColor;
    int HistoryMaxCount = 0;
    int PrintMarginBottom = 0;
    int PrintMarginLeft = 0;
    int PrintMarginRight = 0;
    int PrintMarginTop = 0;
    int PrintScale = 1;
    bool AutoSize = false;
    bool NoSelect() const { return FNoSelect; }
    void SetNoSelect(bool Value);

    void SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                     TReader& Reader) override;

private:
    bool FNoSelect = false;
};
