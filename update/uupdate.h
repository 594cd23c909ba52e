#pragma once

#include "platform/classes/thread.h"

#include <cstdint>
#include <string>

// The version of this release, the project's version in CMakeLists.txt: the update check
// compares the published version with it.
extern const char CurrentVersion[];

// The release information that the update server publishes for one platform.
struct TReleaseInfo
{
    std::string Version;
    std::string URL;
    std::string SHA256; // lower-cased
    int64_t Size = 0;
    std::string Notes;
};

// Fetches the whole body at Address with an HTTP GET (redirects followed). True with the body
// in Text on status 200; false with Text empty on every failure.
bool HttpGet(const std::string& Address, std::string& Text);

// Steps of FetchReleaseInfo after the download: fills Info from the release-information Text
// and tells whether it names a release (a "VERSION=" somewhere in the text, and non-empty
// Version and URL lines). Info is expected empty on entry.
bool ParseReleaseInfo(const std::string& Text, TReleaseInfo& Info);

// Downloads and parses the release information of PlatformName into Info, which is cleared
// first. True when Info names a release, which is exactly when its Version and URL are set.
bool FetchReleaseInfo(TReleaseInfo& Info, const std::string& PlatformName);

// The name of the platform that this build targets.
std::string GetPlatformName();

// Orders two dotted versions: 1 when A is greater, -1 when it is lower, 0 when equal. Parts are
// compared by value from the left; a part that is no integer counts 0; with all shared parts
// equal, the version with more parts is the greater one.
int32_t CompareVersion(const std::string& A, const std::string& B);

// Fetches the release information of this platform into Info and tells whether it names a
// release newer than CurrentVersion.
bool CheckForUpdate(TReleaseInfo& Info);

// The background update check: fetches and compares in its own thread, composes the outcome
// message and hands it to FOnDone in the main thread. It frees itself once FOnDone has returned.
class TCheckUpdateThread : public TThread
{
public:
    // Created suspended: set FOnDone, then Start.
    TCheckUpdateThread();

    TReleaseInfo FInfo;
    std::string FMessage;
    bool FHasUpdate = false;
    TNotifyEvent FOnDone;

protected:
    void Execute() override;

private:
    void DoNotify();
};
