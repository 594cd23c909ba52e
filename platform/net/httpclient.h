#pragma once

#include "platform/rtl/exception.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Raised by TFPHTTPClient for every failed request.
class EHTTPClient : public Exception
{
public:
    using Exception::Exception;
};

// A minimal HTTP/1.1 client: one GET per call, every request on a new connection that closes
// after the answer, no proxy, no credentials, no cookies, no content decoding.
class TFPHTTPClient
{
public:
    TFPHTTPClient();
    ~TFPHTTPClient();
    TFPHTTPClient(const TFPHTTPClient&) = delete;
    TFPHTTPClient& operator=(const TFPHTTPClient&) = delete;

    bool AllowRedirect = false;
    int MaxRedirects = 16;
    // Milliseconds for opening the TCP connection; the name look-up comes before and is not
    // counted.
    int ConnectTimeout = 3000;
    // Milliseconds without a received byte (any byte on the connection: of the TLS handshake, of
    // the head, of the body) that end the transfer. Counted from the opened TCP connection.
    int StallTimeout = 30000;
    // Bytes of body (after a chunked coding is undone) beyond which an answer fails; its reading
    // stops there. A release text is a few short lines.
    static constexpr std::size_t MaxBodySize = 64 * 1024;
    // Bytes received on one connection (TLS records, head, chunk framing and body together)
    // beyond which an answer fails: room for a body of MaxBodySize in any honest framing, and an
    // end to an answer that never stops without growing its body, such as an endless chunk line.
    static constexpr std::uint64_t MaxReceivedSize = 1024 * 1024;
    // PEM file of the certificates to trust; empty: the system's trust store.
    std::string TrustedCAFile;

    // Fetches URL with GET and returns the body of the final answer with status 200. Redirects
    // (301, 302, 303, 307, 308) are followed when AllowRedirect is set, except from a chain that
    // has used https to a plain http address. Raises EHTTPClient on every failure.
    std::string Get(const std::string& URL);
};
