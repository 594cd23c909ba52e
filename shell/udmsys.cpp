/*
 * Runs the application's data module. On creation it sets the language, opens an SQLite connection
 * to system.dat, probes it, and starts an update check whose completion goes to UpdateCheckDone.
 * mi99Click dispatches menu clicks by the sender's Tag. UpdateCheckDone logs the check's message
 * to the main form and, when a newer version exists, offers to open its download address.
 */
#include "shell/udmsys.h"

#include "platform/classes/published.h"
#include "platform/forms/application.h"
#include "platform/forms/messagedlg.h"
#include "platform/forms/openurl.h"
#include "platform/forms/translations.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "shell/ufrmmain.h"
#include "update/uupdate.h"

Tdmsys* dmsys = nullptr;

// The command numbers that the tray menu's items carry in their Tag, as the form description
// stores them.
constexpr int64_t ShowMainFormCommand = 11;
constexpr int64_t ExitCommand = 99;

// Publishes the thirteen fields and two handlers by name; UpdateCheckDone and conn are not among
// them.
static const vxclasses::PublishedClassRegistration<Tdmsys>
    PublishedTdmsys("Tdmsys",
                    {
                        PUBLISHED_FIELD(Tdmsys, mi99),
                        PUBLISHED_FIELD(Tdmsys, Separator2),
                        PUBLISHED_FIELD(Tdmsys, mi22),
                        PUBLISHED_FIELD(Tdmsys, mi21),
                        PUBLISHED_FIELD(Tdmsys, Separator1),
                        PUBLISHED_FIELD(Tdmsys, mi11),
                        PUBLISHED_FIELD(Tdmsys, pm),
                        PUBLISHED_FIELD(Tdmsys, rtcdp),
                        PUBLISHED_FIELD(Tdmsys, rtcfg),
                        PUBLISHED_FIELD(Tdmsys, rtchs),
                        PUBLISHED_FIELD(Tdmsys, rtcse),
                        PUBLISHED_FIELD(Tdmsys, ti),
                        PUBLISHED_FIELD(Tdmsys, ui),
                    },
                    {
                        PUBLISHED_METHOD(Tdmsys, DataModuleCreate),
                        PUBLISHED_METHOD(Tdmsys, mi99Click),
                    });

void Tdmsys::DataModuleCreate(TObject*)
{
    SetDefaultLang("", "", "vantorix", true);
    conn = new TUniConnection(this);
    // Format replaces the one "%s" with the file name; the template holds no other "%", so it
    // cannot raise.
    const std::string ConnectString = Format("Provider Name=SQLite;Direct=True;Database=%s;Force "
                                             "Create Database=True;Login Prompt=False",
                                             "system.dat");
    conn->Connect(ConnectString);
    try {
        conn->ExecSQL("select * from sys_config");
    } catch (const Exception&) {
        // A failed probe changes nothing: no file this program creates has the table.
    }
    auto* Thread = new TCheckUpdateThread;
    // The callback captures this, so the module must still exist when the thread reports.
    Thread->FOnDone = [this](TObject* Sender) { UpdateCheckDone(Sender); };
    Thread->Start();
}

void Tdmsys::mi99Click(TObject* Sender)
{
    const int64_t Command = static_cast<TComponent*>(Sender)->Tag;
    // Tags below 11 are ignored, 11 shows or hides the main form, 99 ends the application, and any
    // other value does nothing.
    if (Command < ShowMainFormCommand)
        return;
    if (Command == ShowMainFormCommand) {
        if (frmmain->Showing())
            frmmain->Hide();
        else
            frmmain->Show();
    } else if (Command == ExitCommand) {
        Application->Terminate();
    }
}

// The texts are joined as UTF-16 and stored back as UTF-8.
static std::string Join(const std::string& Prefix, const std::string& Text)
{
    // Going through UTF-16 turns any ill-formed UTF-8 in either text into U+FFFD before the parts
    // are joined.
    return vxrtl::Utf16ToUtf8(vxrtl::Utf8ToUtf16(Prefix) + vxrtl::Utf8ToUtf16(Text));
}

void Tdmsys::UpdateCheckDone(TObject* Sender)
{
    auto* Check = static_cast<TCheckUpdateThread*>(Sender);
    // Without a main form the message is dropped, but the update offer below still runs.
    if (frmmain)
        frmmain->mmolog->Lines.Add(Join("更新检查：", Check->FMessage));
    if (!Check->FHasUpdate)
        return;
    if (MessageDlg(Join("发现新版本 ", Check->FInfo.Version), "是否前往下载页下载并安装新版本？",
                   mtConfirmation, {mbYes, mbNo}, 0) == mrYes)
        OpenURL(Check->FInfo.URL);
}
