/*
 * Runs a scripted HTTP server on the loopback address for tests. The constructor loads an optional
 * TLS identity, makes a stop pipe and a listening socket, then starts an accept thread. That
 * thread gives each accepted connection its own handler thread, which does the handshake, stores
 * the SNI name and request head under the mutex, and plays the script entry with the same index.
 * Every blocking wait also polls the stop pipe's read end, so one byte written by the destructor
 * ends the accept loop and all handlers, which are then joined before any descriptor is closed.
 * UnansweredPort fills a zero-backlog accept queue so that later connects hang, and HttpResponse
 * assembles raw reply bytes.
 */
#include "tests/support/testserver.h"

#include "tests/support/loopback.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace vxtest {

namespace {

using Clock = std::chrono::steady_clock;

// No single wait of a connection lasts longer than this, even if nobody stops the server.
constexpr std::chrono::seconds WaitLimit{60};

// errno is read when the exception is built, so call this straight after the failing system call,
// before anything else can overwrite errno.
[[noreturn]] void Fail(const std::string& What)
{
    throw std::runtime_error(What + ": " + std::strerror(errno));
}

// Reads back the port the kernel actually bound, which is how a socket bound to port 0 learns its
// ephemeral port; ntohs turns it from network to host order.
std::uint16_t LocalPort(int Socket)
{
    sockaddr_in Address{};
    socklen_t Length = sizeof Address;
    if (getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Length) != 0)
        Fail("getsockname");
    return ntohs(Address.sin_port);
}

// Polls Socket for Events and the stop pipe together. True when Socket is ready, false when the
// server stops or the deadline passes.
bool WaitFor(int Socket, short Events, int StopFd, Clock::time_point Deadline)
{
    // The time left is recomputed on each pass, so a retry after EINTR never waits past Deadline;
    // for example, a deadline 60 s ahead first gives a 60000 ms poll.
    for (;;) {
        const auto Left =
            std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - Clock::now());
        if (Left.count() <= 0)
            return false;
        pollfd Fds[2] = {{Socket, Events, 0}, {StopFd, POLLIN, 0}};
        const int Ready = poll(Fds, 2, static_cast<int>(Left.count()));
        if (Ready < 0 && errno == EINTR)
            continue;
        // A readable stop pipe wins even when Socket is ready too; a timeout (0) and any poll
        // error other than EINTR also give false. Nobody ever reads the stop byte, so the pipe
        // stays readable and every later wait ends at once.
        if (Ready <= 0 || (Fds[1].revents & POLLIN) != 0)
            return false;
        return true;
    }
}

// One accepted connection, plain or over TLS, on a non-blocking socket.
class Connection
{
public:
    // Takes ownership of Socket, which the destructor closes; a null Tls makes a plain connection,
    // otherwise a new SSL object is bound to the socket.
    Connection(int Socket, SSL_CTX* Tls, int StopFd) : FSocket(Socket), FStopFd(StopFd)
    {
        if (Tls != nullptr) {
            FSsl = SSL_new(Tls);
            SSL_set_fd(FSsl, FSocket);
        }
    }
    ~Connection()
    {
        // The SSL object is freed before its socket is closed; for plain connections FSsl is null,
        // which SSL_free accepts.
        SSL_free(FSsl);
        close(FSocket);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool Handshake()
    {
        // Plain connections have nothing to negotiate and count as handshaken.
        return FSsl == nullptr || Retry([this] { return SSL_accept(FSsl); });
    }

    std::string ServerName() const
    {
        // Empty when the connection is plain or the client sent no SNI host name.
        const char* Name =
            FSsl != nullptr ? SSL_get_servername(FSsl, TLSEXT_NAMETYPE_host_name) : nullptr;
        return Name != nullptr ? Name : "";
    }

    // Bytes read, 0 at the end of the stream, -1 on an error or when the server stops.
    long Read(char* Buffer, std::size_t Size)
    {
        // The plain path repeats until recv gives data, end of stream or a real error, because a
        // non-blocking recv can still report EAGAIN after poll, and EINTR is retried too.
        if (FSsl == nullptr) {
            for (;;) {
                if (!WaitFor(FSocket, POLLIN, FStopFd, Clock::now() + WaitLimit))
                    return -1;
                const long Count = recv(FSocket, Buffer, Size, 0);
                if (Count >= 0 || (errno != EAGAIN && errno != EINTR))
                    return Count;
            }
        }
        int Count = 0;
        const bool Done = Retry([&] {
            Count = SSL_read(FSsl, Buffer, static_cast<int>(Size));
            return Count;
        });
        if (Done)
            return Count;
        // Retry failed: a clean TLS close_notify from the client counts as end of stream (0),
        // anything else as an error (-1).
        return SSL_get_error(FSsl, Count) == SSL_ERROR_ZERO_RETURN ? 0 : -1;
    }

    bool WriteAll(const std::string& Bytes)
    {
        std::size_t Sent = 0;
        // Sends may be partial, so the loop continues from Sent until every byte has gone out.
        while (Sent < Bytes.size()) {
            const std::size_t Chunk = Bytes.size() - Sent;
            if (FSsl == nullptr) {
                if (!WaitFor(FSocket, POLLOUT, FStopFd, Clock::now() + WaitLimit))
                    return false;
                const long Count = send(FSocket, Bytes.data() + Sent, Chunk, MSG_NOSIGNAL);
                if (Count < 0 && errno != EAGAIN && errno != EINTR)
                    return false;
                // EAGAIN and EINTR leave Count at -1; adding 0 makes the next pass poll and try
                // the same bytes again.
                Sent += Count > 0 ? static_cast<std::size_t>(Count) : 0;
            } else {
                int Count = 0;
                if (!Retry([&] {
                        Count = SSL_write(FSsl, Bytes.data() + Sent, static_cast<int>(Chunk));
                        return Count;
                    }))
                    return false;
                Sent += static_cast<std::size_t>(Count);
            }
        }
        return true;
    }

    // Ends the stream (TLS close_notify when CloseNotify is set, then FIN) and waits briefly for
    // the client to close too, so that nothing already sent is lost to a reset.
    void Finish(bool CloseNotify = true)
    {
        // Sends close_notify without waiting for the client's; skipping it makes the client see
        // only a TCP end, with no TLS closing message.
        if (FSsl != nullptr && CloseNotify)
            SSL_shutdown(FSsl);
        // SHUT_WR sends FIN but keeps the read side open for the drain loop below.
        shutdown(FSocket, SHUT_WR);
        char Scratch[4096];
        // Drains the client's bytes for up to 5 s until it closes, errors or the server stops;
        // closing a socket with unread data would send a reset instead.
        const auto Deadline = Clock::now() + std::chrono::seconds(5);
        while (WaitFor(FSocket, POLLIN, FStopFd, Deadline) &&
               recv(FSocket, Scratch, sizeof Scratch, 0) > 0) {
        }
    }

    // Waits until the client closes the connection or the server stops, sending nothing.
    void Linger()
    {
        char Scratch[4096];
        // Goes through Read so TLS records are decoded, and ends on 0 (client closed) or -1 (error
        // or stop).
        while (Read(Scratch, sizeof Scratch) > 0) {
        }
    }

private:
    // Repeats a non-blocking OpenSSL call until it succeeds (true) or fails for good (false).
    template <typename Call> bool Retry(Call Operation)
    {
        // A positive result is success; WANT_READ or WANT_WRITE waits for the matching poll event
        // with a fresh 60 s limit and tries again; any other error, including a clean close, gives
        // false.
        for (;;) {
            const int Result = Operation();
            if (Result > 0)
                return true;
            const int Error = SSL_get_error(FSsl, Result);
            short Events = 0;
            if (Error == SSL_ERROR_WANT_READ)
                Events = POLLIN;
            else if (Error == SSL_ERROR_WANT_WRITE)
                Events = POLLOUT;
            else
                return false;
            if (!WaitFor(FSocket, Events, FStopFd, Clock::now() + WaitLimit))
                return false;
        }
    }

    // Owned and closed by the destructor; FStopFd is the server's stop pipe read end, shared and
    // not owned.
    int FSocket;
    int FStopFd;
    SSL* FSsl = nullptr;
};

// Collects bytes until the blank line CR LF CR LF appears, the client closes or errors, or the
// server stops; a partial head is returned as it stands.
std::string ReadRequestHead(Connection& Peer)
{
    std::string Head;
    char Buffer[4096];
    // The 1 MiB cap (1048576 bytes) ends the loop for a client that never finishes its head.
    while (Head.find("\r\n\r\n") == std::string::npos && Head.size() < 1024 * 1024) {
        const long Count = Peer.Read(Buffer, sizeof Buffer);
        if (Count <= 0)
            break;
        Head.append(Buffer, static_cast<std::size_t>(Count));
    }
    return Head;
}

} // namespace

// Owns the SSL_CTX for a TLS server and frees it when the server is destroyed; FTls stays null for
// plain servers.
struct TestServer::TlsContext
{
    SSL_CTX* Context = nullptr;
    ~TlsContext() { SSL_CTX_free(Context); }
};

TestServer::TestServer(std::vector<ScriptedReply> Script, std::optional<TlsIdentity> Tls,
                       std::uint16_t Port)
    : FScript(std::move(Script))
{
    // A client that leaves early must not kill the test process while a reply is being written.
    std::signal(SIGPIPE, SIG_IGN);

    // A bad certificate or key throws before any socket or thread exists, so only FTls needs
    // freeing, and its unique_ptr does that.
    if (Tls) {
        FTls = std::make_unique<TlsContext>();
        FTls->Context = SSL_CTX_new(TLS_server_method());
        if (FTls->Context == nullptr ||
            SSL_CTX_use_certificate_chain_file(FTls->Context, Tls->CertificateFile.c_str()) != 1 ||
            SSL_CTX_use_PrivateKey_file(FTls->Context, Tls->KeyFile.c_str(), SSL_FILETYPE_PEM) != 1)
            throw std::runtime_error("Cannot load TLS identity " + Tls->CertificateFile);
    }

    // Handlers and the accept loop watch the read end; the destructor writes to the write end.
    if (pipe2(FStopPipe, O_CLOEXEC) != 0)
        Fail("pipe2");
    FListener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (FListener < 0)
        Fail("socket");
    const int On = 1;
    // SO_REUSEADDR lets a fixed port be bound again while sockets of a previous server on it are
    // still in TIME_WAIT.
    setsockopt(FListener, SOL_SOCKET, SO_REUSEADDR, &On, sizeof On);
    const sockaddr_in Address = LoopbackAddress(Port);
    // A throwing constructor runs no destructor, so the listener and both pipe ends are closed
    // here by hand before failing.
    if (bind(FListener, reinterpret_cast<const sockaddr*>(&Address), sizeof Address) != 0 ||
        listen(FListener, 64) != 0) {
        const std::string What = "Cannot listen on 127.0.0.1:" + std::to_string(Port);
        close(FListener);
        close(FStopPipe[0]);
        close(FStopPipe[1]);
        Fail(What);
    }
    // For Port 0 this is the ephemeral port the kernel picked, which Port() then reports.
    FPort = LocalPort(FListener);
    // Started last, once every member the accept loop reads has been set.
    FAcceptThread = std::thread([this] { AcceptLoop(); });
}

// Stopping order: wake every waiter with one byte, join the accept thread so FHandlers stops
// growing, join each handler, and only then close the descriptors those threads were polling.
TestServer::~TestServer()
{
    const char Stop = 's';
    [[maybe_unused]] const auto Written = write(FStopPipe[1], &Stop, 1);
    FAcceptThread.join();
    for (std::thread& Handler : FHandlers)
        Handler.join();
    close(FListener);
    close(FStopPipe[0]);
    close(FStopPipe[1]);
}

// A copy taken under the lock, in accept order; entries of connections still being served may
// still be empty.
std::vector<std::string> TestServer::Requests() const
{
    std::lock_guard Lock(FMutex);
    std::vector<std::string> Heads;
    for (const ConnectionRecord& Record : FRecords)
        Heads.push_back(Record.Head);
    return Heads;
}

std::vector<std::string> TestServer::ServerNames() const
{
    std::lock_guard Lock(FMutex);
    std::vector<std::string> Names;
    for (const ConnectionRecord& Record : FRecords)
        Names.push_back(Record.ServerName);
    return Names;
}

std::vector<ConnectionOutcome> TestServer::Outcomes() const
{
    std::lock_guard Lock(FMutex);
    std::vector<ConnectionOutcome> Outcomes;
    for (const ConnectionRecord& Record : FRecords)
        Outcomes.push_back(Record.Outcome);
    return Outcomes;
}

// Counts every accepted connection, including those whose handler has not finished.
std::size_t TestServer::ConnectionCount() const
{
    std::lock_guard Lock(FMutex);
    return FRecords.size();
}

// Waits with no timeout, since only the stop pipe ends it; a poll error other than EINTR also ends
// the loop.
void TestServer::AcceptLoop()
{
    for (;;) {
        pollfd Fds[2] = {{FListener, POLLIN, 0}, {FStopPipe[0], POLLIN, 0}};
        if (poll(Fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if ((Fds[1].revents & POLLIN) != 0)
            return;
        // The socket is made non-blocking because Connection relies on poll followed by
        // non-blocking calls; a failed accept is skipped.
        const int Socket = accept4(FListener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (Socket < 0)
            continue;
        // The record is added before its handler starts, so Index is the accept order and picks
        // the script entry; handlers reach FRecords only by index under FMutex, because
        // emplace_back may move the vector.
        std::size_t Index = 0;
        {
            std::lock_guard Lock(FMutex);
            Index = FRecords.size();
            FRecords.emplace_back();
        }
        // Only the accept thread touches FHandlers until it has ended, so no lock is needed here.
        FHandlers.emplace_back([this, Socket, Index] { Serve(Socket, Index); });
    }
}

void TestServer::Serve(int Socket, std::size_t Index)
{
    // Declared before the connection, so that it is marked ended once the socket is closed.
    struct EndMark
    {
        TestServer& Server;
        std::size_t Index;
        // Runs on every return path of Serve, including a failed handshake, and sets the flag
        // under the mutex.
        ~EndMark()
        {
            std::lock_guard Lock(Server.FMutex);
            Server.FRecords[Index].Outcome.Ended = true;
        }
    } Mark{*this, Index};
    // Peer now owns Socket and closes it on leaving Serve.
    Connection Peer(Socket, FTls ? FTls->Context : nullptr, FStopPipe[0]);
    // BytesSent grows only after a whole piece went out; in trickle mode each piece is one byte,
    // so the count follows byte by byte.
    const auto Send = [&](const std::string& Bytes) {
        if (!Peer.WriteAll(Bytes))
            return false;
        std::lock_guard Lock(FMutex);
        FRecords[Index].Outcome.BytesSent += Bytes.size();
        return true;
    };

    // A failed handshake leaves Head and ServerName empty; ERR_clear_error empties this thread's
    // OpenSSL error queue.
    if (!Peer.Handshake()) {
        ERR_clear_error();
        return;
    }
    {
        std::lock_guard Lock(FMutex);
        FRecords[Index].ServerName = Peer.ServerName();
    }
    const std::string Head = ReadRequestHead(Peer);
    {
        std::lock_guard Lock(FMutex);
        FRecords[Index].Head = Head;
    }
    // Connections past the end of the script still have their head recorded, then get closed
    // without an answer.
    if (Index >= FScript.size()) {
        Peer.Finish();
        return;
    }
    const ScriptedReply& Reply = FScript[Index];
    pollfd Stop{FStopPipe[0], POLLIN, 0};
    // poll on the stop pipe doubles as an interruptible sleep: it returns 0 after Delay, so a 200
    // ms Delay sends after 200 ms, while a stop (or poll error) returns without sending.
    if (Reply.Delay.count() > 0 && poll(&Stop, 1, static_cast<int>(Reply.Delay.count())) != 0)
        return;
    if (Reply.Trickle.count() == 0) {
        if (!Send(Reply.Bytes))
            return;
    } else {
        // Each byte waits Trickle first, and a stop during any pause abandons the rest.
        for (const char Byte : Reply.Bytes) {
            if (poll(&Stop, 1, static_cast<int>(Reply.Trickle.count())) != 0 ||
                !Send(std::string(1, Byte)))
                return;
        }
    }
    // Repeats until a write fails because the client left or the server stopped, then returns
    // without Finish, so the socket is simply closed.
    if (!Reply.Endless.empty()) {
        while (Send(Reply.Endless)) {
        }
        return;
    }
    // KeepOpen waits for the client without closing; otherwise the stream ends, with close_notify
    // unless WithoutCloseNotify is set.
    if (Reply.KeepOpen)
        Peer.Linger();
    else
        Peer.Finish(!Reply.WithoutCloseNotify);
}

UnansweredPort::UnansweredPort()
{
    FListener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in Any = LoopbackAddress(0);
    if (FListener < 0 ||
        bind(FListener, reinterpret_cast<const sockaddr*>(&Any), sizeof Any) != 0 ||
        listen(FListener, 0) != 0)
        Fail("Cannot set up the unanswered port");
    FPort = LocalPort(FListener);

    // Connect until one connection request stays unanswered: from then on the queue is full.
    const sockaddr_in Target = LoopbackAddress(FPort);
    // Up to 16 non-blocking connects; one that completes at once was queued, and the next is
    // tried. One still not writable after 300 ms got no answer from the kernel, and all filler
    // sockets stay open to keep the queue full.
    for (int Attempt = 0; Attempt < 16; ++Attempt) {
        const int Filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (Filler < 0)
            Fail("socket");
        FFillers.push_back(Filler);
        if (connect(Filler, reinterpret_cast<const sockaddr*>(&Target), sizeof Target) == 0)
            continue;
        pollfd Wait{Filler, POLLOUT, 0};
        // errno is looked at only after connect failed; other errors move on to the next attempt.
        if (errno == EINPROGRESS && poll(&Wait, 1, 300) == 0)
            return;
    }
    // All 16 connects were answered: everything is closed by hand, since no destructor runs when
    // the constructor throws.
    for (int Filler : FFillers)
        close(Filler);
    close(FListener);
    throw std::runtime_error("Connection requests to a full accept queue are answered here");
}

UnansweredPort::~UnansweredPort()
{
    for (int Filler : FFillers)
        close(Filler);
    close(FListener);
}

// Adds no headers of its own; for example ("HTTP/1.1 200 OK", {"Content-Length: 2"}, "hi") gives
// "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhi".
std::string HttpResponse(const std::string& StatusLine, const std::vector<std::string>& Headers,
                         const std::string& Body)
{
    std::string Bytes = StatusLine + "\r\n";
    for (const std::string& Header : Headers)
        Bytes += Header + "\r\n";
    return Bytes + "\r\n" + Body;
}

} // namespace vxtest
