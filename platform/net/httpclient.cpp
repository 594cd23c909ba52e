#include "platform/net/httpclient.h"

#include "platform/net/httpaddress.h"
#include "platform/net/httpexchange.h"
#include "platform/net/uri.h"

namespace {

bool IsRedirect(long Status)
{
    return Status == 301 || Status == 302 || Status == 303 || Status == 307 || Status == 308;
}

} // namespace

TFPHTTPClient::TFPHTTPClient() = default;

TFPHTTPClient::~TFPHTTPClient() = default;

std::string TFPHTTPClient::Get(const std::string& URL)
{
    const vxnet::HttpExchangeSettings Settings{ConnectTimeout, StallTimeout, TrustedCAFile};
    std::string Address = URL;
    int Redirects = 0;
    bool ChainUsedHttps = false;
    for (;;) {
        // The redirect loop is ours rather than libcurl's so that every target passes the same
        // checks and every hop gets a new connection and a request of the same form.
        const vxnet::HttpAddress Target = vxnet::ParseHttpAddress(Address);
        // A plain hop after a verified one would let anybody on its path choose the answer.
        if (ChainUsedHttps && !Target.Secure)
            throw EHTTPClient("Redirect from https to plain http refused: " + Address);
        ChainUsedHttps = ChainUsedHttps || Target.Secure;
        vxnet::HttpAnswer Answer = vxnet::PerformHttpGet(Target, Settings);
        if (Answer.Status == 200)
            return std::move(Answer.Body);
        if (!AllowRedirect || !IsRedirect(Answer.Status))
            throw EHTTPClient("Unexpected response status " + std::to_string(Answer.Status) +
                              " from " + Address);
        if (++Redirects > MaxRedirects)
            throw EHTTPClient("Too many redirects from " + URL);
        Address = vxnet::ResolveUriReference(Address, Answer.Location.value_or(""));
    }
}
