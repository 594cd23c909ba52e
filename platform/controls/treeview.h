#pragma once

#include "platform/controls/control.h"

class QTreeWidget;

// A tree of text nodes, without a header, with expand buttons and lines as the style draws them.
class TTreeView : public TControl
{
public:
    explicit TTreeView(TComponent* AOwner);

    QTreeWidget& TreeWidget() const;
};
