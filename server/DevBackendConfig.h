// What the development backend answers: the start-up check, the ad configuration and the rewarded-ad
// verification policy. Read from a JSON file whose sections are named after the apis (see dev-backend.json);
// every value absent from the file keeps the neutral default below.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "backend/protocol/ServerReply.h"
#include "platform/data/DataError.h"

namespace kolibri::devbackend {

// Which clients are served: the "app" header must match; a "version" header below minVersion is told to
// update.
struct ClientPolicy {
    std::string app = "Kolibri";
    std::int32_t minVersion = 0;
};

// Reply of "game_info".
struct GameInfoConfig {
    bool maintenance = false;
    bool update = false;
    std::string info;
    std::string download;
    std::string adEnabled;
    std::int32_t frequency = 0;
    std::int32_t elapse = 0;
};

// Reply of "game_ads", apart from the caps, which come from the verification policy.
struct AdConfig {
    bool enabled = false;
    std::int32_t ipRating = 0;
    bool testMode = false;
    std::vector<Vantor::AdUnitData> units;
};

// Rewarded-ad caps: frequency and elapse are handed to the client; perDay is enforced here per device and
// calendar day (UTC) and reported as the number of views left.
struct VerificationPolicy {
    std::int32_t frequency = 0;
    std::int32_t elapse = 0;
    std::int32_t perDay = 0;
};

struct DevBackendConfig {
    ClientPolicy client;
    GameInfoConfig gameInfo;
    AdConfig ads;
    VerificationPolicy verification;
};

// Sections "client", "game_info", "game_ads", "verification"; unknown keys, wrong types and numbers out of
// their range (a negative count, a percentage above 100) throw DataError (naming the file and the field) so
// that a typo does not silently fall back to a default or reach clients as a nonsense value. `source` names
// text that does not come from a file.
[[nodiscard]] DevBackendConfig ParseDevBackendConfig(std::string_view json,
                                                     const std::string& source = "config");
[[nodiscard]] DevBackendConfig LoadDevBackendConfig(const std::filesystem::path& file);

}  // namespace kolibri::devbackend
