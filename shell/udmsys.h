/*
 * Declares the data module Tdmsys, which holds menu items, the network components and the database
 * connection, and exposes the creation and click handlers.
 */
#pragma once

#include "platform/controls/menuitem.h"
#include "platform/controls/popupmenu.h"
#include "platform/controls/trayicon.h"
#include "platform/db/uniconnection.h"
#include "platform/forms/datamodule.h"
#include "platform/ipc/uniqueinstance.h"
#include "platform/rtc/rtccomponents.h"

class Tdmsys : public TDataModule
{
public:
    using TDataModule::TDataModule;

    // published
    TMenuItem* mi99 = nullptr;
    TMenuItem* Separator2 = nullptr;
    TMenuItem* mi22 = nullptr;
    TMenuItem* mi21 = nullptr;
    TMenuItem* Separator1 = nullptr;
    TMenuItem* mi11 = nullptr;
    TPopupMenu* pm = nullptr;
    TRtcDataProvider* rtcdp = nullptr;
    TRtcFunctionGroup* rtcfg = nullptr;
    TRtcHttpServer* rtchs = nullptr;
    TRtcScriptEngine* rtcse = nullptr;
    TTrayIcon* ti = nullptr;
    TUniqueInstance* ui = nullptr;
    void DataModuleCreate(TObject* Sender);
    void mi99Click(TObject* Sender);

    // not published
    TUniConnection* conn = nullptr;
    // Set as the update thread's callback in DataModuleCreate rather than published like the two
    // handlers above.
    void UpdateCheckDone(TObject* Sender);
};

extern Tdmsys* dmsys;
