// Drives a client the way a frame loop does (Poll, short sleep) until a transfer ends,
// with a generous bound so that a hang fails the test instead of blocking it.
#pragma once

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "platform/net/HttpClient.h"

namespace kolibri::net::testing {

inline constexpr std::chrono::seconds AWAIT_BOUND{60};
inline constexpr std::chrono::milliseconds FRAME_PAUSE{2};

inline bool PollUntil(HttpClient& client, const std::vector<TransferId>& ids) {
    const auto deadline = std::chrono::steady_clock::now() + AWAIT_BOUND;
    while (std::chrono::steady_clock::now() < deadline) {
        client.Poll();
        bool allDone = true;
        for (const TransferId id : ids) {
            allDone = allDone && client.Done(id);
        }
        if (allDone) {
            return true;
        }
        std::this_thread::sleep_for(FRAME_PAUSE);
    }
    return false;
}

// nullopt when the transfer did not end within the bound.
inline std::optional<TransferResult> Await(HttpClient& client, TransferId id) {
    if (!PollUntil(client, {id})) {
        return std::nullopt;
    }
    return client.Take(id);
}

}  // namespace kolibri::net::testing
