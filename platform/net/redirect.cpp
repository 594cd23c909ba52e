#include "platform/net/redirect.h"

#include "platform/net/httpclient.h"
#include "platform/net/uri.h"

namespace vxnet {

RedirectHop ResolveRedirect(const std::string& Base, const std::string& Location)
{
    RedirectHop Hop;
    Hop.Address = ResolveUriReference(Base, Location);
    Hop.Target = ParseHttpAddress(Hop.Address);
    // A plain hop after a verified one would let anybody on its path choose the answer. Every
    // address of a chain after its first https one is https, so the one that answered tells.
    if (!Hop.Target.Secure && ParseHttpAddress(Base).Secure)
        throw EHTTPClient("Redirect from https to plain http refused: " + Hop.Address);
    return Hop;
}

} // namespace vxnet
