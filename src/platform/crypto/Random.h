// Cryptographically strong random bytes and tokens from OpenSSL's generator, for generated secrets and call
// ids.
#pragma once

#include <cstddef>
#include <string>

namespace kolibri::crypto {

// count random bytes; throws std::runtime_error if the generator cannot be seeded.
[[nodiscard]] std::string RandomBytes(std::size_t count);

// count characters drawn uniformly from ASCII letters and digits.
[[nodiscard]] std::string RandomAlphanumeric(std::size_t count);

}  // namespace kolibri::crypto
