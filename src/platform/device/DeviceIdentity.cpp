/*
 * Returns the device id held in the settings store, or makes one from 16 seeded or random bytes
 * and stores it as hex.
 */
#include "platform/device/DeviceIdentity.h"

#include "platform/crypto/Hex.h"
#include "platform/crypto/Random.h"
#include "platform/store/SettingsStore.h"

namespace kolibri::device {

namespace {
constexpr std::size_t DEVICE_ID_BYTES = 16;
constexpr int BITS_PER_BYTE = 8;
}  // namespace

std::string SeededDeviceIds::NewId() {
    std::string bytes;
    while (bytes.size() < DEVICE_ID_BYTES) {
        std::uint64_t word = bits();
        // Two 64-bit draws fill the 16 bytes, lowest byte first whatever the machine's byte order.
        for (std::size_t i = 0; i < sizeof word && bytes.size() < DEVICE_ID_BYTES; ++i) {
            bytes.push_back(static_cast<char>(word & 0xffu));
            word >>= BITS_PER_BYTE;
        }
    }
    return crypto::HexEncode(bytes);
}

std::string DeviceId(SettingsStore& store, DeviceIdSource* source) {
    std::string id = store.GetString(DEVICE_ID_KEY);
    // A stored id wins over `source`, which then draws nothing; empty text counts as none.
    if (id.empty()) {
        id = source != nullptr ? source->NewId() : crypto::HexEncode(crypto::RandomBytes(DEVICE_ID_BYTES));
        store.SetString(DEVICE_ID_KEY, id);
    }
    return id;
}

std::string AdvertisingId() {
    return {};
}

}  // namespace kolibri::device
