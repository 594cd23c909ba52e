#include "update/uupdate.h"

#include "platform/net/httpclient.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

#include <algorithm>
#include <new>
#include <string_view>

// Fixed by the build (update/CMakeLists.txt).
const char CurrentVersion[] = VANTORIX_VERSION;

namespace {

constexpr std::string_view UpdateURLPrefix = VANTORIX_UPDATE_URL_PREFIX;
constexpr std::string_view UpdateCAFile = VANTORIX_UPDATE_CA_FILE;
constexpr std::string_view BuildPlatformName = VANTORIX_PLATFORM_NAME;

} // namespace

bool HttpGet(const std::string& Address, std::string& Text)
{
    Text.clear();
    bool Result = false;
    TFPHTTPClient Client; // destroyed on every path out of this function
    try {
        Client.AllowRedirect = true;
        if (!UpdateCAFile.empty())
            Client.TrustedCAFile = UpdateCAFile;
        Text = Client.Get(Address);
        Result = true;
    } catch (const Exception&) {
        Text.clear();
    } catch (const std::bad_alloc&) {
        // Running out of memory while the answer is collected is one more failed download.
        Text.clear();
    }
    return Result;
}

bool ParseReleaseInfo(const std::string& Text, TReleaseInfo& Info)
{
    if (UpperCase(Text).find("VERSION=") == std::string::npos)
        return false;

    TStringList Lines;
    Lines.SetText(Text);
    const int LineCount = Lines.Count();
    for (int I = 0; I < LineCount; ++I) {
        const std::string& Line = Lines[I];
        const size_t EqualsPos = Line.find('=');
        if (EqualsPos == std::string::npos)
            continue;
        const std::string Key = UpperCase(Trim(Line.substr(0, EqualsPos)));
        const std::string Value = Trim(Line.substr(EqualsPos + 1));
        if (Key == "VERSION")
            Info.Version = Value;
        else if (Key == "URL")
            Info.URL = Value;
        else if (Key == "SHA256")
            Info.SHA256 = LowerCase(Value);
        else if (Key == "SIZE")
            Info.Size = StrToInt64Def(Value, 0);
        else if (Key == "NOTES")
            Info.Notes = Value;
    }
    return !Info.Version.empty() && !Info.URL.empty();
}

bool FetchReleaseInfo(TReleaseInfo& Info, const std::string& PlatformName)
{
    Info = TReleaseInfo{};
    const std::string Address = std::string(UpdateURLPrefix) + PlatformName + ".txt";
    std::string Text;
    if (!HttpGet(Address, Text))
        return false;
    return ParseReleaseInfo(Text, Info);
}

std::string GetPlatformName()
{
    std::string Result = "unknown";
#ifdef _WIN64
    Result = "win64";
#endif
    if (!BuildPlatformName.empty())
        Result = BuildPlatformName;
    return Result;
}

int32_t CompareVersion(const std::string& A, const std::string& B)
{
    // Each position runs through its string part by part and stops on the "." after a part, or
    // just past the end after the last one.
    size_t PosA = 0;
    size_t PosB = 0;
    while (true) {
        const size_t EndA = std::min(A.find('.', PosA), A.size());
        const size_t EndB = std::min(B.find('.', PosB), B.size());
        const int32_t ValueA = StrToIntDef(Trim(A.substr(PosA, EndA - PosA)), 0);
        const int32_t ValueB = StrToIntDef(Trim(B.substr(PosB, EndB - PosB)), 0);
        if (ValueA > ValueB)
            return 1;
        if (ValueA < ValueB)
            return -1;
        const bool PastEndA = EndA == A.size();
        const bool PastEndB = EndB == B.size();
        if (PastEndA && PastEndB)
            return 0;
        if (PastEndA)
            return -1;
        if (PastEndB)
            return 1;
        PosA = EndA + 1;
        PosB = EndB + 1;
    }
}

bool CheckForUpdate(TReleaseInfo& Info)
{
    Info = TReleaseInfo{};
    const std::string PlatformName = GetPlatformName();
    if (!FetchReleaseInfo(Info, PlatformName))
        return false;
    return CompareVersion(Info.Version, CurrentVersion) > 0;
}

TCheckUpdateThread::TCheckUpdateThread() : TThread(true)
{
    FreeOnTerminate = true;
}

void TCheckUpdateThread::Execute()
{
    FHasUpdate = CheckForUpdate(FInfo);
    if (FHasUpdate) {
        // Joined as UTF-16: bytes that are not UTF-8 come out as U+FFFD.
        std::u16string Message = u"发现新版本 " + vxrtl::Utf8ToUtf16(FInfo.Version) +
                                 u"，下载地址：" + vxrtl::Utf8ToUtf16(FInfo.URL);
        if (!FInfo.Notes.empty()) {
            // Piece by piece: GCC 12 optimising takes a literal + a temporary for an overlap.
            Message += u"（";
            Message += vxrtl::Utf8ToUtf16(FInfo.Notes);
            Message += u"）";
        }
        FMessage = vxrtl::Utf16ToUtf8(Message);
    } else if (FInfo.Version.empty() || FInfo.URL.empty()) {
        // The fetch fills both exactly when it had release information: without it nothing was
        // compared, and the user must not read that the program is up to date.
        FMessage = "未能获取版本信息";
    } else {
        FMessage = std::string("当前已是最新版本 ") + CurrentVersion;
    }
    Synchronize([this] { DoNotify(); });
}

void TCheckUpdateThread::DoNotify()
{
    if (FOnDone)
        FOnDone(this);
}
