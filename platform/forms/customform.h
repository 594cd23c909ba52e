#pragma once

#include "platform/controls/control.h"

class TMainMenu;

// A top-level window built from its form description.
class TCustomForm : public TWinControl
{
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    // The construction proper: reads the description, runs OnCreate, then scales the form from
    // its design density to the screen's.
    void CreateFromDescription();

    std::string Caption() const { return FCaption; }
    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    int PixelsPerInch() const { return FPixelsPerInch; }
    TMainMenu* Menu() const { return FMenu; }
    bool Scaled = true;

    void Show();
    void Hide();
    // Asks the window to close, as its close box does. The main form's close ends the program.
    void Close();

    void SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                     TReader& Reader) override;
    void ScaleBy(int M, int D) override;

private:
    void ScaleToScreen();

    std::string FCaption;
    int FPixelsPerInch = 96;
    TMainMenu* FMenu = nullptr;
    TNotifyEvent FOnCreate;
};

class TForm : public TCustomForm
{
public:
    using TCustomForm::TCustomForm;
};
