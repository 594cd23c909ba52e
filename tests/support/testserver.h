#pragma once

#include "tests/support/testca.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vxtest {

// What the server does on one accepted connection, after the request head has arrived.
struct ScriptedReply
{
    std::string Bytes;                  // sent as they are; the connection closes afterwards
    std::chrono::milliseconds Delay{0}; // waited before sending
    bool KeepOpen = false; // instead of closing: send nothing more until the client leaves or
                           // the server stops
    std::chrono::milliseconds Trickle{0}; // when set, Bytes go out one at a time with this
                                          // pause before each
    std::string Endless{}; // when set, sent again and again after Bytes until the client leaves
                           // or the server stops
    bool WithoutCloseNotify = false; // over TLS: the connection closes with a bare TCP end, as
                                     // if cut on the way, without TLS's closing message
};

// What became of one accepted connection so far.
struct ConnectionOutcome
{
    std::uint64_t BytesSent = 0; // of the reply, as far as the kernel or TLS took them
    bool Ended = false;          // the server is done with it and has closed it
};

// A certificate chain and its key, both PEM files.
struct TlsIdentity
{
    std::string CertificateFile;
    std::string KeyFile;
};

// A server certificate of the test CA and its key: "server", "wrongname" or "selfsigned".
inline TlsIdentity ServerIdentity(const std::string& Name = "server")
{
    return {TestCaFile(Name + ".pem"), TestCaFile(Name + ".key")};
}

// An HTTP test server on 127.0.0.1, plain or TLS, that answers the N-th connection with the N-th
// reply of its script (connections beyond the script are closed without an answer) and records
// what each connection sent up to and including the empty line. Every wait ends when the server
// is destroyed, so a test cannot hang on it.
class TestServer
{
public:
    // Port 0 picks a free ephemeral port; a fixed port is bound with SO_REUSEADDR.
    explicit TestServer(std::vector<ScriptedReply> Script,
                        std::optional<TlsIdentity> Tls = std::nullopt, std::uint16_t Port = 0);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    std::uint16_t Port() const { return FPort; }
    // One entry per accepted connection in accept order: the bytes received up to the end of
    // the request head (empty when none arrived, e.g. after a failed TLS handshake).
    std::vector<std::string> Requests() const;
    // One entry per accepted connection: the server name that the TLS client asked for (SNI).
    std::vector<std::string> ServerNames() const;
    std::size_t ConnectionCount() const;
    // One entry per accepted connection.
    std::vector<ConnectionOutcome> Outcomes() const;

private:
    void AcceptLoop();
    void Serve(int Socket, std::size_t Index);

    std::vector<ScriptedReply> FScript;
    struct TlsContext;
    std::unique_ptr<TlsContext> FTls;
    int FListener = -1;
    int FStopPipe[2] = {-1, -1};
    std::uint16_t FPort = 0;
    struct ConnectionRecord
    {
        std::string Head;
        std::string ServerName;
        ConnectionOutcome Outcome;
    };
    mutable std::mutex FMutex;
    std::vector<ConnectionRecord> FRecords;
    std::vector<std::thread> FHandlers; // touched by the accept thread only, until it has ended
    std::thread FAcceptThread;
};

// A port on 127.0.0.1 to which a connect never completes: its listening socket has a backlog of
// zero and an accept queue already filled by connections that are never accepted, so the kernel
// drops further connection requests.
class UnansweredPort
{
public:
    UnansweredPort();
    ~UnansweredPort();
    UnansweredPort(const UnansweredPort&) = delete;
    UnansweredPort& operator=(const UnansweredPort&) = delete;

    std::uint16_t Port() const { return FPort; }

private:
    int FListener = -1;
    std::vector<int> FFillers;
    std::uint16_t FPort = 0;
};

// Builds a complete answer: status line, the given header lines (each without CR LF), an empty
// line and the body.
std::string HttpResponse(const std::string& StatusLine, const std::vector<std::string>& Headers,
                         const std::string& Body = "");

// A "200 OK" answer with Body and its length.
inline std::string Ok(const std::string& Body)
{
    return HttpResponse("HTTP/1.1 200 OK", {"Content-Length: " + std::to_string(Body.size())},
                        Body);
}

} // namespace vxtest
