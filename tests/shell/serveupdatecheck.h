#pragma once

#include "platform/classes/synchronize.h"

#include <chrono>
#include <thread>

// The start-up work of a data module starts an update check. Its outcome is handed over here,
// while the module still exists, so that it never reaches a later test.
inline void ServeUpdateCheck()
{
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!CheckSynchronize() && std::chrono::steady_clock::now() < Deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}
