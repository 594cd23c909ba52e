#include "platform/net/httpexchange.h"

#include "platform/net/curllibrary.h"
#include "platform/net/httpclient.h"
#include "platform/net/httpmessage.h"
#include "platform/rtl/socketconnect.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <linux/tcp.h>
#include <memory>
#include <netdb.h>
#include <netinet/in.h>
#include <new>
#include <openssl/ssl.h>
#include <optional>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>

namespace vxnet {

namespace {

using Clock = std::chrono::steady_clock;
using CurlHandle = std::unique_ptr<CURL, decltype(CurlFunctions::EasyCleanup)>;
using CurlHeaderList = std::unique_ptr<curl_slist, decltype(CurlFunctions::SlistFreeAll)>;

struct TransferState
{
    const CurlFunctions* Curl = nullptr;
    CURL* Handle = nullptr;
    int ConnectTimeout = 0;
    std::chrono::milliseconds StallTimeout{0};
    curl_socket_t Socket = CURL_SOCKET_BAD;        // ours until libcurl closes it
    std::uint64_t BytesReceived = 0;               // on Socket, as the kernel counted them
    Clock::time_point LastProgress = Clock::now(); // TCP connection opened or bytes received
    bool Stalled = false;
    bool TooMuchReceived = false;
    bool OutOfMemory = false;
    bool BodyTooLarge = false;
    bool InvalidContentLength = false;
    // What the head of the answer (the last one, after any interim answer) says of its body.
    std::optional<std::int64_t> ContentLength;
    bool TransferCoded = false;          // it has a Transfer-Encoding line
    bool LastCodingChunked = false;      // and the last one is "chunked"
    bool ClosingMessageReceived = false; // TLS's close_notify, on an https connection
    HttpAnswer Answer;
    bool StoppedAfterHead = false;
    std::string ConnectFailure;
};

char AsciiLower(char C)
{
    return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
}

// Header names and the status line's "HTTP/" compare without regard to case, in ASCII only: the
// C locale functions would follow the user's locale.
bool EqualsNoCase(std::string_view A, std::string_view B)
{
    return std::ranges::equal(A, B, [](char X, char Y) { return AsciiLower(X) == AsciiLower(Y); });
}

// A Content-Length value as RFC 9112 has it, digits only, that also fits libcurl's signed 64-bit
// count. libcurl by itself takes "5abc", "+5" or "5, 7" as 5, and drops a longer number with no
// more than a note, leaving the body to run to the end of the connection.
std::optional<std::int64_t> ContentLengthValue(std::string_view Value)
{
    if (Value.empty() || !std::ranges::all_of(Value, [](char C) { return C >= '0' && C <= '9'; }))
        return std::nullopt;
    std::int64_t Length = 0;
    if (std::from_chars(Value.data(), Value.data() + Value.size(), Length).ec != std::errc())
        return std::nullopt; // beyond the count
    return Length;
}

std::string ResolveIPv4(const std::string& Host)
{
    addrinfo Hints{};
    Hints.ai_family = AF_INET;
    Hints.ai_socktype = SOCK_STREAM;
    addrinfo* Found = nullptr;
    const int Error = getaddrinfo(Host.c_str(), nullptr, &Hints, &Found);
    if (Error != 0 || Found == nullptr)
        throw EHTTPClient("Cannot resolve host " + Host + ": " + gai_strerror(Error));
    char Text[INET_ADDRSTRLEN] = {};
    const auto* Address = reinterpret_cast<const sockaddr_in*>(Found->ai_addr);
    inet_ntop(AF_INET, &Address->sin_addr, Text, sizeof Text);
    freeaddrinfo(Found);
    return Text;
}

// libcurl's own connect timeout would also cover the TLS handshake, so the TCP connection is
// opened here, bounded by ConnectTimeout alone.
curl_socket_t OpenConnectedSocket(void* UserData, curlsocktype Purpose, curl_sockaddr* Address)
{
    auto& State = *static_cast<TransferState*>(UserData);
    if (Purpose != CURLSOCKTYPE_IPCXN)
        return CURL_SOCKET_BAD;
    vxrtl::OwnedSocket Socket(socket(
        Address->family, Address->socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, Address->protocol));
    if (Socket.Get() < 0) {
        State.ConnectFailure = std::string("Cannot create socket: ") + std::strerror(errno);
        return CURL_SOCKET_BAD;
    }
    const int Error =
        vxrtl::ConnectWithin(Socket.Get(), &Address->addr, Address->addrlen, State.ConnectTimeout);
    if (Error != 0) {
        State.ConnectFailure = std::string("Cannot connect: ") + std::strerror(Error);
        return CURL_SOCKET_BAD;
    }
    State.Socket = Socket.Release();
    State.LastProgress = Clock::now();
    return State.Socket;
}

int KeepConnectedSocket(void*, curl_socket_t, curlsocktype)
{
    return CURL_SOCKOPT_ALREADY_CONNECTED;
}

// Forgets the socket as it goes, so that the stall check never asks about a number that the
// system may have handed out again.
int CloseOpenedSocket(void* UserData, curl_socket_t Socket)
{
    auto& State = *static_cast<TransferState*>(UserData);
    if (Socket == State.Socket)
        State.Socket = CURL_SOCKET_BAD;
    return close(Socket);
}

// Marks the transfer of the connection once TLS's closing message (close_notify) has arrived.
void NoteClosingMessage(const SSL* Connection, int Where, int Alert)
{
    if ((Where & SSL_CB_READ_ALERT) != SSL_CB_READ_ALERT || (Alert & 0xFF) != SSL_AD_CLOSE_NOTIFY)
        return;
    // Loaded already, since this connection runs on it: the call cannot raise.
    const CurlFunctions& Curl = LoadCurl();
    auto* State =
        static_cast<TransferState*>(Curl.SslCtxGetExData(Curl.SslGetSslCtx(Connection), 0));
    State->ClosingMessageReceived = true;
}

// libcurl 7.88 takes a TCP end without TLS's closing message for the end of the stream: the I/O
// layer that it puts under OpenSSL does not tell OpenSSL that its input has ended, so OpenSSL
// reports a bare end rather than its "unexpected eof" error (whatever SSL_OP_IGNORE_UNEXPECTED_EOF
// says), and libcurl takes a bare end for the last of the body. So whether the message came is
// watched here, on the OpenSSL context that libcurl makes for every connection.
CURLcode WatchClosingMessage(CURL*, void* SslContext, void* UserData)
{
    auto* Context = static_cast<SSL_CTX*>(SslContext);
    const CurlFunctions& Curl = *static_cast<TransferState*>(UserData)->Curl;
    if (Curl.SslCtxSetExData(Context, 0, UserData) != 1)
        return CURLE_OUT_OF_MEMORY;
    Curl.SslCtxSetInfoCallback(Context, &NoteClosingMessage);
    return CURLE_OK;
}

// Whether the answer's body ends only where the connection ends. libcurl reads a body in chunks
// when a Transfer-Encoding line names "chunked" anywhere, and by its Content-Length only when no
// Transfer-Encoding line came; a body is taken for framed here in no more cases than that, so that
// one that libcurl reads to the end of the connection is never taken for a framed one.
bool BodyRunsToTheEnd(const TransferState& State)
{
    return State.TransferCoded ? !State.LastCodingChunked : !State.ContentLength;
}

size_t CollectHeaderLine(char* Data, size_t Size, size_t Count, void* UserData)
{
    auto& State = *static_cast<TransferState*>(UserData);
    const std::string_view Line(Data, Size * Count);

    if (Line.size() >= 5 && EqualsNoCase(Line.substr(0, 5), "HTTP/")) {
        // A new answer starts after an interim one.
        State.Answer.Location.reset();
        State.ContentLength.reset();
        State.TransferCoded = false;
        State.LastCodingChunked = false;
        return Line.size();
    }
    if (Line == "\r\n" || Line == "\n") {
        long Status = 0;
        State.Curl->EasyGetinfo(State.Handle, CURLINFO_RESPONSE_CODE, &Status);
        if (Status >= 100 && Status < 200)
            return Line.size();
        State.Answer.Status = Status;
        if (Status == 200)
            return Line.size();
        // Only a 200 answer's body is wanted; stop before reading any of it.
        State.StoppedAfterHead = true;
        return 0;
    }
    const auto Colon = Line.find(':');
    if (Colon == std::string_view::npos)
        return Line.size();
    const std::string_view Name = Line.substr(0, Colon);
    const std::string_view Value = HeaderFieldValue(Line.substr(Colon + 1));
    if (EqualsNoCase(Name, "content-length")) {
        // An answer whose length is not one number has no known end (RFC 9112, 6.3): whatever
        // body follows, nobody can tell whether it is whole.
        const auto Length = ContentLengthValue(Value);
        if (!Length || (State.ContentLength && *State.ContentLength != *Length)) {
            State.InvalidContentLength = true;
            return 0;
        }
        State.ContentLength = Length;
    } else if (EqualsNoCase(Name, "transfer-encoding")) {
        State.TransferCoded = true;
        State.LastCodingChunked = EqualsNoCase(Value, "chunked");
    } else if (EqualsNoCase(Name, "location")) {
        // Any byte inside the value is kept: an address that holds a blank or a control byte is
        // refused before it is requested.
        try {
            State.Answer.Location = std::string(Value);
        } catch (const std::bad_alloc&) {
            State.OutOfMemory = true; // no exception may cross libcurl's C frames
            return 0;
        }
    }
    return Line.size();
}

size_t CollectBody(char* Data, size_t Size, size_t Count, void* UserData)
{
    auto& State = *static_cast<TransferState*>(UserData);
    if (Size * Count > TFPHTTPClient::MaxBodySize - State.Answer.Body.size()) {
        State.BodyTooLarge = true; // ends the transfer and closes the connection
        return 0;
    }
    try {
        State.Answer.Body.append(Data, Size * Count);
    } catch (const std::bad_alloc&) {
        State.OutOfMemory = true; // no exception may cross libcurl's C frames
        return 0;
    }
    return Size * Count;
}

// The kernel's count of bytes received on Socket: every byte counts, those of the TLS handshake
// and of a header line still incomplete included. 0 when it cannot be read.
std::uint64_t BytesReceivedOn(curl_socket_t Socket)
{
    tcp_info Info{};
    socklen_t Length = sizeof Info;
    if (Socket == CURL_SOCKET_BAD ||
        getsockopt(Socket, IPPROTO_TCP, TCP_INFO, &Info, &Length) != 0 ||
        Length < offsetof(tcp_info, tcpi_bytes_received) + sizeof Info.tcpi_bytes_received)
        return 0;
    return Info.tcpi_bytes_received;
}

// Ends the transfer when no byte has arrived for the stall limit, from the opened TCP connection
// on, or when more has arrived than any release text needs. libcurl calls this about once a
// second whatever the phase, and after every read while data flows.
int CheckProgress(void* UserData, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto& State = *static_cast<TransferState*>(UserData);
    const auto Now = Clock::now();
    if (const std::uint64_t Received = BytesReceivedOn(State.Socket);
        Received > State.BytesReceived) {
        State.BytesReceived = Received;
        State.LastProgress = Now;
    }
    State.TooMuchReceived = State.BytesReceived > TFPHTTPClient::MaxReceivedSize;
    State.Stalled = Now - State.LastProgress > State.StallTimeout;
    return State.TooMuchReceived || State.Stalled ? 1 : 0;
}

CurlHeaderList BuildHeaders(const CurlFunctions& Curl, const HttpAddress& Address)
{
    CurlHeaderList Headers(nullptr, Curl.SlistFreeAll);
    for (const std::string& Line : RequestHeaderLines(Address)) {
        curl_slist* Extended = Curl.SlistAppend(Headers.get(), Line.c_str());
        if (Extended == nullptr)
            throw EHTTPClient("Out of memory while building the request");
        Headers.release();
        Headers.reset(Extended);
    }
    return Headers;
}

} // namespace

HttpAnswer PerformHttpGet(const HttpAddress& Address, const HttpExchangeSettings& Settings)
{
    const CurlFunctions& Curl = LoadCurl();
    const std::string IPv4 = ResolveIPv4(Address.Host);
    const std::string Port = std::to_string(Address.PortNumber);
    const std::string Url =
        std::string(Address.Secure ? "https" : "http") + "://" + Address.Host + ":" + Port + "/";

    // Outlives the handle, whose clean-up may still close the socket.
    TransferState State;
    CurlHandle Handle(Curl.EasyInit(), Curl.EasyCleanup);
    if (!Handle)
        throw EHTTPClient("Cannot create a libcurl handle");
    CURL* H = Handle.get();

    State.Curl = &Curl;
    State.Handle = H;
    State.ConnectTimeout = Settings.ConnectTimeout;
    State.StallTimeout = std::chrono::milliseconds(Settings.StallTimeout);
    char ErrorText[CURL_ERROR_SIZE] = {};

    CurlHeaderList Headers = BuildHeaders(Curl, Address);
    CurlHeaderList PinnedAddress(
        Curl.SlistAppend(nullptr, (Address.Host + ":" + Port + ":" + IPv4).c_str()),
        Curl.SlistFreeAll);
    if (!PinnedAddress)
        throw EHTTPClient("Out of memory while building the request");

    const auto SetOption = [&Curl, H](CURLoption Option, auto Argument) {
        const CURLcode Result = Curl.EasySetopt(H, Option, Argument);
        if (Result != CURLE_OK)
            throw EHTTPClient(std::string("Cannot set up the request: ") +
                              Curl.EasyStrerror(Result));
    };
    SetOption(CURLOPT_ERRORBUFFER, ErrorText);
    SetOption(CURLOPT_NOSIGNAL, 1L);
    SetOption(CURLOPT_URL, Url.c_str());
    SetOption(CURLOPT_PROTOCOLS_STR, "http,https");
    SetOption(CURLOPT_REQUEST_TARGET, Address.Target.c_str());
    SetOption(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    SetOption(CURLOPT_HTTPHEADER, Headers.get());
    SetOption(CURLOPT_RESOLVE, PinnedAddress.get());
    SetOption(CURLOPT_FOLLOWLOCATION, 0L);
    SetOption(CURLOPT_PROXY, "");
    SetOption(CURLOPT_NOPROXY, "*");
    SetOption(CURLOPT_HTTP_CONTENT_DECODING, 0L);
    SetOption(CURLOPT_FORBID_REUSE, 1L);
    SetOption(CURLOPT_FRESH_CONNECT, 1L);

    SetOption(CURLOPT_OPENSOCKETFUNCTION, &OpenConnectedSocket);
    SetOption(CURLOPT_OPENSOCKETDATA, &State);
    SetOption(CURLOPT_SOCKOPTFUNCTION, &KeepConnectedSocket);
    SetOption(CURLOPT_CLOSESOCKETFUNCTION, &CloseOpenedSocket);
    SetOption(CURLOPT_CLOSESOCKETDATA, &State);
    SetOption(CURLOPT_NOPROGRESS, 0L);
    SetOption(CURLOPT_XFERINFOFUNCTION, &CheckProgress);
    SetOption(CURLOPT_XFERINFODATA, &State);
    // libcurl's connect phase includes the TLS handshake, and left unset its limit is 300 s, even
    // for a handshake whose bytes keep coming. The stall check bounds that phase instead.
    SetOption(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::numeric_limits<int>::max()));

    SetOption(CURLOPT_SSL_VERIFYPEER, 1L);
    SetOption(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!Settings.TrustedCAFile.empty()) {
        SetOption(CURLOPT_CAINFO, Settings.TrustedCAFile.c_str());
        SetOption(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    }
    SetOption(CURLOPT_SSL_CTX_FUNCTION, &WatchClosingMessage);
    SetOption(CURLOPT_SSL_CTX_DATA, &State);

    SetOption(CURLOPT_HEADERFUNCTION, &CollectHeaderLine);
    SetOption(CURLOPT_HEADERDATA, &State);
    SetOption(CURLOPT_WRITEFUNCTION, &CollectBody);
    SetOption(CURLOPT_WRITEDATA, &State);

    const CURLcode Result = Curl.EasyPerform(H);
    // Over TLS only the closing message tells a body that ran to the end of the connection from
    // one that anybody on the path cut short with a bare TCP end.
    if (Result == CURLE_OK && Address.Secure && BodyRunsToTheEnd(State) &&
        !State.ClosingMessageReceived)
        throw EHTTPClient("The connection ended without TLS's closing message: the answer may "
                          "be cut short");
    if (Result == CURLE_OK || (Result == CURLE_WRITE_ERROR && State.StoppedAfterHead))
        return std::move(State.Answer);
    if (!State.ConnectFailure.empty())
        throw EHTTPClient(State.ConnectFailure);
    if (State.OutOfMemory)
        throw EHTTPClient("Out of memory while collecting the answer");
    if (State.InvalidContentLength)
        throw EHTTPClient("Invalid Content-Length in the answer");
    if (State.BodyTooLarge)
        throw EHTTPClient("Answer body larger than " + std::to_string(TFPHTTPClient::MaxBodySize) +
                          " bytes");
    if (State.TooMuchReceived)
        throw EHTTPClient("More than " + std::to_string(TFPHTTPClient::MaxReceivedSize) +
                          " bytes received");
    if (State.Stalled)
        throw EHTTPClient("Nothing received for " + std::to_string(Settings.StallTimeout) + " ms");
    throw EHTTPClient(std::string("HTTP request failed: ") +
                      (ErrorText[0] != '\0' ? ErrorText : Curl.EasyStrerror(Result)));
}

} // namespace vxnet
