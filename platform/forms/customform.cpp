/*
 * Backs each form with a top-level Qt widget and builds the form from its description.
 * CreateFromDescription reads the properties through SetProperty, runs OnCreate, then scales sizes
 * from the design density to Screen's; Show checks the scaling again before showing. The close box
 * and Close take one path: the main form ends the application's loop, and any other form is
 * hidden.
 */
#include "platform/forms/customform.h"

#include "platform/classes/reader.h"
#include "platform/controls/mainmenu.h"
#include "platform/forms/application.h"
#include "platform/forms/screen.h"

#include <QCloseEvent>
#include <QWidget>

namespace {

class TFormWidget : public QWidget
{
public:
    explicit TFormWidget(TCustomForm* Form) : FForm(Form) {}

protected:
    void closeEvent(QCloseEvent* Event) override
    {
        // The window stays as it is: the program's end destroys it.
        Event->ignore();
        FForm->Close();
    }

private:
    TCustomForm* FForm;
};

} // namespace

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner, new TFormWidget(this))
{
    // Closing must not delete the widget that the form still uses.
    Widget()->setAttribute(Qt::WA_DeleteOnClose, false);
}

TCustomForm::~TCustomForm() = default;

void TCustomForm::CreateFromDescription()
{
    TReader::ReadRootComponent(*this);
    if (FOnCreate)
        FOnCreate(this);
    // Runs after OnCreate, so sizes that OnCreate sets are scaled as well.
    ScaleToScreen();
}

void TCustomForm::ScaleToScreen()
{
    // Both Scaled flags must be set and the densities must differ; ScaleBy rescales FPixelsPerInch
    // by the same factor, so a later call from Show finds nothing left to do.
    if (Application && Application->Scaled && Scaled && FPixelsPerInch != Screen.PixelsPerInch)
        ScaleBy(Screen.PixelsPerInch, FPixelsPerInch);
}

void TCustomForm::ScaleBy(int M, int D)
{
    // The window keeps its designed place; only its sizes follow the density.
    const int KeepLeft = Left(), KeepTop = Top();
    TWinControl::ScaleBy(M, D);
    // Puts back the place saved before scaling; only the width and height keep their scaled
    // values.
    SetBounds(KeepLeft, KeepTop, Width(), Height());
    FPixelsPerInch = Scale(FPixelsPerInch, M, D);
}

void TCustomForm::Show()
{
    ScaleToScreen();
    Widget()->show();
    Widget()->raise();
    Widget()->activateWindow();
}

void TCustomForm::Hide()
{
    Widget()->hide();
}

void TCustomForm::Close()
{
    if (Application && Application->MainForm() == this)
        Application->Terminate();
    else
        Hide();
}

void TCustomForm::SetProperty(const std::string& PropName, const vxclasses::PropValue& Value,
                              TReader& Reader)
{
    if (PropName == "Caption" && Value.Kind == vxclasses::PropValue::vaString) {
        FCaption = Value.Text;
        Widget()->setWindowTitle(QString::fromStdString(FCaption));
    } else if (PropName == "ClientWidth" && Value.Kind == vxclasses::PropValue::vaInt) {
        // ClientWidth sets the whole widget width here, and ClientWidth() reads it back the same
        // way.
        SetBounds(Left(), Top(), static_cast<int>(Value.Integer), Height());
    } else if (PropName == "ClientHeight" && Value.Kind == vxclasses::PropValue::vaInt) {
        SetBounds(Left(), Top(), Width(), static_cast<int>(Value.Integer));
    } else if (PropName == "DesignTimePPI" && Value.Kind == vxclasses::PropValue::vaInt) {
        FPixelsPerInch = static_cast<int>(Value.Integer);
    } else if (PropName == "LCLVersion" && Value.Kind == vxclasses::PropValue::vaString) {
        // The version of the designer that wrote the description; nothing depends on it.
    } else if (PropName == "Menu" && Value.Kind == vxclasses::PropValue::vaIdent) {
        // The menu component may not be read yet, so the reference is resolved later; a component
        // that is not a TMainMenu leaves FMenu null.
        Reader.FixupReference(
            Value.Text, [this](TComponent* Target) { FMenu = dynamic_cast<TMainMenu*>(Target); });
    } else if (PropName == "OnCreate" && Value.Kind == vxclasses::PropValue::vaIdent) {
        FOnCreate = Reader.MethodByName(Value.Text);
    } else {
        TWinControl::SetProperty(PropName, Value, Reader);
    }
}
