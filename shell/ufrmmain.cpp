/*
 * Defines the global frmmain pointer and registers Tfrmmain under its class name, together with
 * the list of members that the reader may bind to components of the same name when it reads the
 * form's description.
 */
#include "shell/ufrmmain.h"

#include "platform/classes/published.h"

// Starts as nullptr, and nothing in this file assigns it, so code that uses it must run after
// something has stored the form here.
Tfrmmain* frmmain = nullptr;

// Each PUBLISHED_FIELD entry pairs a member with its name. A control in the description whose name
// matches is stored into that member once the form is read, as the reader tests show for their own
// root.
static const vxclasses::PublishedClassRegistration<Tfrmmain>
    PublishedTfrmmain("Tfrmmain", {
                                      PUBLISHED_FIELD(Tfrmmain, HtmlViewer1),
                                      PUBLISHED_FIELD(Tfrmmain, mmolog),
                                      PUBLISHED_FIELD(Tfrmmain, mmoinfo),
                                      PUBLISHED_FIELD(Tfrmmain, mm),
                                      PUBLISHED_FIELD(Tfrmmain, pcdb),
                                      PUBLISHED_FIELD(Tfrmmain, pc),
                                      PUBLISHED_FIELD(Tfrmmain, Splitter1),
                                      PUBLISHED_FIELD(Tfrmmain, StatusBar1),
                                      PUBLISHED_FIELD(Tfrmmain, TabSheet1),
                                      PUBLISHED_FIELD(Tfrmmain, tsWelcome),
                                      PUBLISHED_FIELD(Tfrmmain, tfedb),
                                      PUBLISHED_FIELD(Tfrmmain, tsdb),
                                      PUBLISHED_FIELD(Tfrmmain, tfelist),
                                      PUBLISHED_FIELD(Tfrmmain, tvlist),
                                      PUBLISHED_FIELD(Tfrmmain, tslist),
                                      PUBLISHED_FIELD(Tfrmmain, tvdb),
                                  });
