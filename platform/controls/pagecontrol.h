#pragma once

#include "platform/controls/control.h"

class QTabWidget;
class TTabSheet;

// A set of pages with a tab each; every TTabSheet child becomes a page, in the order added.
class TPageControl : public TWinControl
{
public:
    explicit TPageControl(TComponent* AOwner);

    QTabWidget& TabWidget() const;
    int PageCount() const;

    // Nullptr while there is no page.
    TTabSheet* ActivePage() const;
    int TabIndex() const;
    // While the control is being read, both take effect once it has loaded (its pages are read
    // after its own properties); the active page wins over the tab index.
    void SetActivePage(TTabSheet* Page);
    void SetTabIndex(int Index);

    void SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                     TReader& Reader) override;
    void Loaded() override;

protected:
    void InsertControl(TControl* Control) override;
    void RemoveControl(TControl* Control) override;

private:
    TTabSheet* FLoadedActivePage = nullptr;
    int FLoadedTabIndex = -1;
};
