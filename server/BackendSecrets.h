// The values the development backend shares with the client: the "secret" header value, the AES key and the
// IV. Read from (or generated into) a JSON file with the same keys as the game's deployment settings, so that
// one file can serve both; never logged.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/crypto/Aes128Cbc.h"

namespace kolibri::devbackend {

struct BackendSecrets {
    std::string secret;
    crypto::AesKey key;
    crypto::AesIv iv;
};

class SecretsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::size_t SECRET_LENGTH = 14;

// Fresh random values: a secret of SECRET_LENGTH letters and digits; key and IV of 16 random letters and
// digits.
[[nodiscard]] BackendSecrets GenerateBackendSecrets();

// {"SECRET": "<14 letters and digits>", "KEY": "<16 bytes>", "IV": "<16 bytes>"}, KEY and IV each as their
// 16 printable ASCII characters or as 32 hex digits; other keys (SERVER_URL, CA_FILE) are ignored. Throws
// SecretsError.
[[nodiscard]] BackendSecrets ParseBackendSecrets(std::string_view json);
[[nodiscard]] std::string BackendSecretsToJson(const BackendSecrets& secrets);

// Reads the file, refusing one that other users may read or write; when it does not exist, generates
// secrets and writes them there, readable by the owner only.
[[nodiscard]] BackendSecrets LoadOrCreateBackendSecrets(const std::filesystem::path& file);

}  // namespace kolibri::devbackend
