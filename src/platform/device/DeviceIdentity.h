// Device identity: a stable id created once and kept in the settings store, and the advertising id, which
// desktop platforms do not have (empty text).
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Random.h"

namespace kolibri {

class SettingsStore;

namespace device {

inline constexpr const char* DEVICE_ID_KEY = "device.id";

// Makes the id of a device seen for the first time.
class DeviceIdSource {
  public:
    virtual ~DeviceIdSource() = default;
    virtual std::string NewId() = 0;
};

// Ids drawn from a run's seed: runs that must repeat use it, so that one seed gives one trace, device id
// included.
class SeededDeviceIds : public DeviceIdSource {
  public:
    explicit SeededDeviceIds(std::uint64_t seed) : bits(seed) {}
    std::string NewId() override;

  private:
    SplitMix64 bits;
};

// The id stored under DEVICE_ID_KEY, created (32 hex digits) on first use: from `source` when given,
// otherwise from the platform's own source of identifiers.
std::string DeviceId(SettingsStore& store, DeviceIdSource* source = nullptr);
// Empty where the platform has no advertising-id service.
std::string AdvertisingId();

}  // namespace device
}  // namespace kolibri
