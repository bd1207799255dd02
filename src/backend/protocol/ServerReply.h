// Reply records of the backend calls, filled from the reply's JSON object by exact key name. Field names are
// the JSON keys, spelled as the backend sends them. Absent keys leave texts empty, numbers 0 and flags false.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor {

inline constexpr std::string_view REPLY_SUCCESS = "yes";

// Base of the ad replies. Only success is read, and only the exact text "yes" means success.
struct ServerReply {
    std::string success;
    std::string message;
    std::string path;

    [[nodiscard]] bool Succeeded() const { return success == REPLY_SUCCESS; }
};

// Reply of "game_info" (the start-up check). Has its own success field with the same meaning.
struct LoadData {
    std::string success;
    std::string mantain;
    std::string update;
    std::string info;
    std::string download;
    std::string ad_enabled;
    std::int32_t frequency = 0;
    std::int32_t elapse = 0;

    [[nodiscard]] bool Succeeded() const { return success == REPLY_SUCCESS; }
};

// One ad network entry of the ad configuration.
struct AdUnitData {
    std::string app;
    std::string name;
    std::string banner;
    std::string interstitial;
    std::string reward;
    std::string rewardID;
    bool enabled = false;
    std::int32_t percent = 0;
    bool testOnly = false;
};

// Reply of "game_ads": the ad configuration.
struct AdData : ServerReply {
    bool enabled = false;
    std::int32_t frequency = 0;
    std::int32_t elapse = 0;
    std::int32_t perDay = 0;
    std::int32_t ipRating = 0;
    bool testMode = false;
    std::vector<AdUnitData> units;
};

// Reply of "ssv_req": the verification call the backend opened.
struct AdMgrCallResult : ServerReply {
    std::string callid;
};

// Reply of "ssv_add": the backend's current caps after a rewarded view.
struct AdMgrSSVResult : ServerReply {
    std::int32_t frequency = 0;
    std::int32_t elapse = 0;
    std::int32_t perDay = 0;
};

}  // namespace Vantor
