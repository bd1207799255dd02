// Random bytes via RAND_bytes; alphanumeric tokens by rejection sampling so every character is equally
// likely.
#include "platform/crypto/Random.h"

#include <openssl/rand.h>

#include <climits>
#include <stdexcept>
#include <string_view>

namespace kolibri::crypto {
namespace {

constexpr std::string_view ALPHANUMERIC = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

}  // namespace

std::string RandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    if (count > static_cast<std::size_t>(INT_MAX) ||
        RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) {
        throw std::runtime_error("random generator unavailable");
    }
    return bytes;
}

std::string RandomAlphanumeric(std::size_t count) {
    // Accept only bytes below the largest multiple of the alphabet size, so that the modulo is unbiased.
    constexpr unsigned LIMIT = 256 / ALPHANUMERIC.size() * ALPHANUMERIC.size();
    std::string token;
    token.reserve(count);
    while (token.size() < count) {
        for (const char byte : RandomBytes(count - token.size())) {
            const auto value = static_cast<unsigned char>(byte);
            if (value < LIMIT) {
                token += ALPHANUMERIC[value % ALPHANUMERIC.size()];
            }
        }
    }
    return token;
}

}  // namespace kolibri::crypto
