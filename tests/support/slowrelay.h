#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>

namespace vxtest {

// A TCP relay on 127.0.0.1 for one connection: what the client sends goes on to the target port at
// once, what the target sends comes back in pieces of PieceSize bytes with Pause before each. Over
// TLS this stretches the handshake itself. Every wait ends when the relay is destroyed.
class SlowRelay
{
public:
    SlowRelay(std::uint16_t TargetPort, std::size_t PieceSize, std::chrono::milliseconds Pause);
    ~SlowRelay();
    SlowRelay(const SlowRelay&) = delete;
    SlowRelay& operator=(const SlowRelay&) = delete;

    std::uint16_t Port() const { return FPort; }

private:
    void Run();
    void Relay(int Client, int Server);

    std::uint16_t FTargetPort;
    std::size_t FPieceSize;
    std::chrono::milliseconds FPause;
    int FListener = -1;
    int FStopPipe[2] = {-1, -1};
    std::uint16_t FPort = 0;
    std::thread FThread;
};

} // namespace vxtest
