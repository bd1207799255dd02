// AES-128 in CBC mode with PKCS#7 padding, the cipher of the backend protocol, on top of OpenSSL's EVP layer.
// Key and initialisation vector come from the caller (deployment settings); nothing here holds a default.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kolibri::crypto {

inline constexpr std::size_t AES128_KEY_BYTES = 16;
inline constexpr std::size_t AES_BLOCK_BYTES = 16;

// Distinct types for key and IV so that the two can never be swapped at a call site.
struct AesKey {
    std::array<std::uint8_t, AES128_KEY_BYTES> bytes{};
    // Empty optional unless raw holds exactly 16 bytes.
    [[nodiscard]] static std::optional<AesKey> FromBytes(std::string_view raw);
};

struct AesIv {
    std::array<std::uint8_t, AES_BLOCK_BYTES> bytes{};
    [[nodiscard]] static std::optional<AesIv> FromBytes(std::string_view raw);
};

// Stateless apart from key and IV: every call builds its own cipher context.
class Aes128Cbc {
  public:
    Aes128Cbc(const AesKey& key, const AesIv& iv);

    // Plain bytes in, ciphertext out (a whole number of blocks, always at least one).
    [[nodiscard]] std::string Encrypt(std::string_view plain) const;

    // Empty optional when the ciphertext is empty, not a whole number of blocks, or its padding is invalid
    // (which is what a wrong key or IV almost always produces).
    [[nodiscard]] std::optional<std::string> Decrypt(std::string_view cipher) const;

  private:
    AesKey key;
    AesIv iv;
};

[[nodiscard]] std::string Encrypt(std::string_view plain, const AesKey& key, const AesIv& iv);
[[nodiscard]] std::optional<std::string> Decrypt(std::string_view cipher, const AesKey& key, const AesIv& iv);

}  // namespace kolibri::crypto
