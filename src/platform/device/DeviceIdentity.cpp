/*
 * Takes the device id from the settings store; when the stored text is empty, it writes a new
 * random id there first, so later calls find that one.
 */
#include "platform/device/DeviceIdentity.h"

#include "platform/crypto/Hex.h"
#include "platform/crypto/Random.h"
#include "platform/store/SettingsStore.h"

namespace kolibri::device {

namespace {
constexpr std::size_t DEVICE_ID_BYTES = 16;
}

std::string DeviceId(SettingsStore& store) {
    std::string id = store.GetString(DEVICE_ID_KEY);
    if (id.empty()) {
        id = crypto::HexEncode(crypto::RandomBytes(DEVICE_ID_BYTES));
        store.SetString(DEVICE_ID_KEY, id);
    }
    return id;
}

std::string AdvertisingId() {
    return {};
}

}  // namespace kolibri::device
