#include "platform/net/httpclient.h"

#include "platform/net/httpaddress.h"
#include "platform/net/httpexchange.h"
#include "platform/net/redirect.h"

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
    // The redirect loop is ours rather than libcurl's so that every target passes the same checks
    // and every hop gets a new connection and a request of the same form.
    vxnet::RedirectHop Hop{URL, vxnet::ParseHttpAddress(URL)};
    int Redirects = 0;
    for (;;) {
        vxnet::HttpAnswer Answer = vxnet::PerformHttpGet(Hop.Target, Settings);
        if (Answer.Status == 200)
            return std::move(Answer.Body);
        if (!AllowRedirect || !IsRedirect(Answer.Status))
            throw EHTTPClient("Unexpected response status " + std::to_string(Answer.Status) +
                              " from " + Hop.Address);
        if (++Redirects > MaxRedirects)
            throw EHTTPClient("Too many redirects from " + URL);
        Hop = vxnet::ResolveRedirect(Hop.Address, Answer.Location.value_or(""));
    }
}
