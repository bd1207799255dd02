// The values the development backend shares with the client: the "secret" header value, the AES key and the IV.
// Read from (or generated into) a small JSON file; never logged.
#pragma once

#include "platform/crypto/Aes128Cbc.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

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

// Fresh random values: a secret of secretLength letters and digits, a random key and IV.
[[nodiscard]] BackendSecrets GenerateBackendSecrets(std::size_t secretLength);

// {"secret": "<letters and digits>", "key": "<32 hex digits>", "iv": "<32 hex digits>"}; throws SecretsError.
[[nodiscard]] BackendSecrets ParseBackendSecrets(std::string_view json);
[[nodiscard]] std::string BackendSecretsToJson(const BackendSecrets& secrets);

// Reads the file; when it does not exist, generates secrets and writes them there, readable by the owner only.
[[nodiscard]] BackendSecrets LoadOrCreateBackendSecrets(const std::filesystem::path& file, std::size_t secretLength);

}  // namespace kolibri::devbackend
