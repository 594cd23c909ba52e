#include "platform/net/httpaddress.h"

#include "platform/net/httpclient.h"
#include "platform/net/uri.h"

#include <algorithm>
#include <cctype>

namespace vxnet {

namespace {

std::string AsciiLower(std::string Text)
{
    std::transform(Text.begin(), Text.end(), Text.begin(),
                   [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
    return Text;
}

unsigned short ParsePort(const std::string& Port, const std::string& Address)
{
    const bool AllDigits =
        std::all_of(Port.begin(), Port.end(), [](unsigned char C) { return std::isdigit(C) != 0; });
    const auto Value = AllDigits && Port.size() <= 5 ? std::stoul(Port) : 0;
    if (Value == 0 || Value > 65535)
        throw EHTTPClient("Invalid port in address: " + Address);
    return static_cast<unsigned short>(Value);
}

// A blank or a control byte would end the request line or start a new header line on the way out,
// so whoever wrote the address (a redirect answer, for one) could add lines to the request.
bool HoldsBlankOrControl(const std::string& Text)
{
    return std::any_of(Text.begin(), Text.end(),
                       [](unsigned char C) { return C <= 0x20 || C == 0x7F; });
}

} // namespace

HttpAddress ParseHttpAddress(const std::string& Address)
{
    const UriReference Parts = SplitUriReference(Address);
    const std::string Scheme = AsciiLower(Parts.Scheme.value_or(""));
    if (Scheme != "http" && Scheme != "https")
        throw EHTTPClient("Unsupported address scheme: " + Address);

    HttpAddress Result;
    Result.Secure = Scheme == "https";

    // Credentials written into the address are never sent, so the user part is dropped.
    std::string HostPort = Parts.Authority.value_or("");
    if (const auto At = HostPort.rfind('@'); At != std::string::npos)
        HostPort.erase(0, At + 1);
    const auto HostEnd = HostPort.starts_with("[") ? HostPort.find(']') + 1 : HostPort.rfind(':');
    Result.Host = HostPort.substr(0, HostEnd);
    if (Result.Host.empty())
        throw EHTTPClient("No host in address: " + Address);
    if (HostEnd < HostPort.size()) {
        // Text after a bracketed host that is no port would otherwise be dropped unseen, and the
        // request would go to another port than the address names.
        if (HostPort[HostEnd] != ':')
            throw EHTTPClient("Invalid port in address: " + Address);
        Result.Port = HostPort.substr(HostEnd + 1);
    }

    Result.PortNumber =
        Result.Port.empty() ? (Result.Secure ? 443 : 80) : ParsePort(Result.Port, Address);
    Result.Target = Parts.Path.empty() ? "/" : Parts.Path;
    if (Parts.Query)
        Result.Target += "?" + *Parts.Query;
    if (HoldsBlankOrControl(Result.Host) || HoldsBlankOrControl(Result.Target))
        throw EHTTPClient("Blank or control byte in address: " + Address);
    return Result;
}

} // namespace vxnet
