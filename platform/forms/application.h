#pragma once

#include "platform/classes/component.h"

#include <exception>
#include <string>
#include <type_traits>

class TCustomForm;

// The program's application object: creates the forms, runs the message loop and shows errors
// that escape an event handler.
class TApplication : public TComponent
{
public:
    TApplication();
    ~TApplication() override;

    bool Scaled = false;
    bool MainFormOnTaskBar = false;
    bool ShowMainForm = true;

    // The program file's name without its extension; captions the error dialog.
    std::string Title() const;
    TCustomForm* MainForm() const { return FMainForm; }
    bool Terminated() const { return FTerminated; }

    // Starts the widget set; from here on errors are shown in the error dialog.
    void Initialize();
    // Sets Reference before the object is built, and back to empty when building fails.
    template <class T> void CreateForm(T*& Reference);
    // Shows the main form (unless ShowMainForm is false) and runs the loop until Terminate.
    void Run();
    // Ends the message loop once its current pass is over.
    void Terminate();

    // The error dialog for an exception that escaped an event handler. Abort ends the program.
    void HandleException(const std::exception& E);
    // The error dialog for an exception that escaped the start; returns the process's exit code.
    int HandleStartException(const std::exception& E);

private:
    void HandleMessage();
    void SetMainFormOnce(TCustomForm* Form);

    TCustomForm* FMainForm = nullptr;
    bool FInitialized = false;
    bool FTerminated = false;
    bool FSuppressErrors = false;
};

extern TApplication* Application;

template <class T> void TApplication::CreateForm(T*& Reference)
{
    T* Instance = new T(this);
    Reference = Instance;
    try {
        Instance->CreateFromDescription();
    } catch (...) {
        Reference = nullptr;
        delete Instance;
        throw;
    }
    if constexpr (std::is_base_of_v<TCustomForm, T>)
        SetMainFormOnce(Instance);
}
