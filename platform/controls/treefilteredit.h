#pragma once

#include "platform/controls/control.h"

#include <QPointer>

#include <string>

class QLineEdit;
class QToolButton;
class QTreeWidget;
class TTreeView;

// A filter box for a tree view: a text box with a clear button beside it. What is typed is turned
// into lower case; nodes of the filtered tree whose text does not contain it are hidden, except
// the ancestors of nodes that do.
class TTreeFilterEdit : public TControl
{
public:
    explicit TTreeFilterEdit(TComponent* AOwner);

    QLineEdit& Edit() const { return *FEdit; }
    QToolButton& ClearButton() const { return *FClearButton; }

    std::string Text() const;
    void SetText(const std::string& Value);
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int Value);
    int NumGlyphs() const { return FNumGlyphs; }
    // 0: no limit.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value);
    void SetFilteredTreeview(TTreeView* Tree);

    void ScaleBy(int M, int D) override;
    void SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                     TReader& Reader) override;

private:
    void ApplyFilter();

    QLineEdit* FEdit;
    QToolButton* FClearButton;
    // The tree may go first when the window is destroyed.
    QPointer<QTreeWidget> FTree;
    int FButtonWidth = 23;
    int FNumGlyphs = 1;
    int FMaxLength = 0;
};
