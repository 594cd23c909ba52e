/*
 * Declares the main window's form class, its public pointers to the child controls that reading
 * the form fills in, and the global pointer to the one form.
 */
#pragma once

#include "platform/controls/htmlviewer.h"
#include "platform/controls/mainmenu.h"
#include "platform/controls/memo.h"
#include "platform/controls/pagecontrol.h"
#include "platform/controls/splitter.h"
#include "platform/controls/statusbar.h"
#include "platform/controls/tabsheet.h"
#include "platform/controls/treefilteredit.h"
#include "platform/controls/treeview.h"
#include "platform/forms/customform.h"

// Adds no behaviour to TForm: it takes TForm's constructors as they are and only holds the control
// pointers.
class Tfrmmain : public TForm
{
public:
    using TForm::TForm;

    // published
    THtmlViewer* HtmlViewer1 = nullptr;
    // Like the other pointers below, this stays nullptr until the form has been read, so code that
    // runs earlier must not use it.
    TMemo* mmolog = nullptr;
    TMemo* mmoinfo = nullptr;
    TMainMenu* mm = nullptr;
    TPageControl* pcdb = nullptr;
    TPageControl* pc = nullptr;
    TSplitter* Splitter1 = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    TTabSheet* TabSheet1 = nullptr;
    TTabSheet* tsWelcome = nullptr;
    TTreeFilterEdit* tfedb = nullptr;
    TTabSheet* tsdb = nullptr;
    TTreeFilterEdit* tfelist = nullptr;
    TTreeView* tvlist = nullptr;
    TTabSheet* tslist = nullptr;
    TTreeView* tvdb = nullptr;
};

extern Tfrmmain* frmmain;
