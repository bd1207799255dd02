// Device identity: a stable random id created once and kept in the settings store, and the advertising
// id, which desktop platforms do not have (empty text).
#pragma once

#include <string>

namespace kolibri {

class SettingsStore;

namespace device {

inline constexpr const char* DEVICE_ID_KEY = "device.id";

// The id stored under DEVICE_ID_KEY, created (32 hex digits) on first use.
std::string DeviceId(SettingsStore& store);
// Empty where the platform has no advertising-id service.
std::string AdvertisingId();

}  // namespace device
}  // namespace kolibri
