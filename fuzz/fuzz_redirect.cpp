// Follows one redirect as the client does and checks the address it would request next. The input
// is the address that answered, a NUL byte, and what follows "Location:" in the answer's header
// line (without the NUL, the answer names no location).

#include "platform/net/httpclient.h"
#include "platform/net/httpmessage.h"
#include "platform/net/redirect.h"
#include "platform/net/uri.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Require(bool Condition)
{
    if (!Condition)
        std::abort();
}

bool HoldsBlankOrControl(const std::string& Text)
{
    return std::any_of(Text.begin(), Text.end(),
                       [](unsigned char C) { return C <= 0x20 || C == 0x7F; });
}

// libcurl takes each line as a C string and ends it with CR LF: the line that goes out must be
// exactly Text and that one line.
void RequireOneLine(const std::string& Text)
{
    const std::string Sent = std::string(Text.c_str()) + "\r\n";
    Require(Sent.size() == Text.size() + 2);
    Require(Sent.find_first_of("\r\n") == Text.size());
}

// The address's authority as the Host header must spell it: without the user part, which is never
// sent, and without a ":" that names no port.
std::string HostAsWritten(const std::string& Address)
{
    std::string Authority = vxnet::SplitUriReference(Address).Authority.value_or("");
    Authority.erase(0, Authority.rfind('@') + 1);
    if (Authority.ends_with(":"))
        Authority.pop_back();
    return Authority;
}

// What every address that the client requests must be like, and the lines it sends for it.
void RequireRequestable(const std::string& Written, const vxnet::HttpAddress& Address)
{
    Require(!Address.Host.empty() && !HoldsBlankOrControl(Address.Host));
    Require(Address.HostHeader() == HostAsWritten(Written));
    Require(Address.PortNumber != 0);
    Require(Address.Target.starts_with("/") && !HoldsBlankOrControl(Address.Target));
    Require(Address.Target.find('#') == std::string::npos);

    RequireOneLine("GET " + Address.Target + " HTTP/1.1");
    const auto Lines = vxnet::RequestHeaderLines(Address);
    Require(std::count(Lines.begin(), Lines.end(), "Host: " + Address.HostHeader()) == 1);
    for (const std::string& Line : Lines)
        RequireOneLine(Line);
}

bool IsDotSegment(const std::string& Segment)
{
    return Segment == "." || Segment == "..";
}

bool HoldsDotSegment(const std::string& Path)
{
    std::string::size_type Start = 0;
    for (;;) {
        const auto End = Path.find('/', Start);
        if (IsDotSegment(Path.substr(Start, End - Start)))
            return true;
        if (End == std::string::npos)
            return false;
        Start = End + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::string Input(reinterpret_cast<const char*>(Data), Size);
    const auto Nul = Input.find('\0');
    const std::string Base = Input.substr(0, Nul);
    const std::string Location(
        vxnet::HeaderFieldValue(Nul == std::string::npos ? "" : Input.substr(Nul + 1)));

    // The client resolves only against an address that it has requested.
    vxnet::HttpAddress From;
    try {
        From = vxnet::ParseHttpAddress(Base);
    } catch (const EHTTPClient&) {
        return 0;
    }
    RequireRequestable(Base, From);

    vxnet::RedirectHop Hop;
    try {
        Hop = vxnet::ResolveRedirect(Base, Location);
    } catch (const EHTTPClient&) {
        return 0;
    }
    RequireRequestable(Hop.Address, Hop.Target);
    Require(Hop.Target.Secure || !From.Secure);

    // The resolved address is absolute, so resolving it once more, against any base, gives it back
    // byte for byte: its dot segments are not removed a second time, nor those of a Location that
    // was absolute already.
    Require(vxnet::ResolveUriReference(Base, Hop.Address) == Hop.Address);
    Require(vxnet::ResolveUriReference(Hop.Address, Hop.Address) == Hop.Address);
    const vxnet::UriReference Reference = vxnet::SplitUriReference(Location);
    if (Reference.Scheme)
        Require(Hop.Address == Location);
    // A relative Location with a path or an authority leaves no dot segment in the path. (With
    // neither, the path is that of Base, as written.)
    else if (Reference.Authority || !Reference.Path.empty())
        Require(!HoldsDotSegment(vxnet::SplitUriReference(Hop.Address).Path));
    return 0;
}
