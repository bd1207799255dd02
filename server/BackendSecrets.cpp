// Secrets file handling for the standalone backend.
#include "BackendSecrets.h"

#include "OwnerOnlyFile.h"
#include "platform/crypto/Hex.h"
#include "platform/crypto/Random.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace kolibri::devbackend {
namespace {

std::string HexField(const nlohmann::json& object, const char* name, std::size_t bytes) {
  const auto it = object.find(name);
  if (it == object.end() || !it->is_string()) {
    throw SecretsError(std::string("secrets: \"") + name + "\" must be a text of hex digits");
  }
  const std::optional<std::string> raw = crypto::HexDecode(it->get<std::string>());
  if (!raw || raw->size() != bytes) {
    throw SecretsError(std::string("secrets: \"") + name + "\" must hold " + std::to_string(bytes * 2) + " hex digits");
  }
  return *raw;
}

bool IsLettersAndDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

std::string AsText(const crypto::AesKey& key) {
  return {reinterpret_cast<const char*>(key.bytes.data()), key.bytes.size()};
}

std::string AsText(const crypto::AesIv& iv) { return {reinterpret_cast<const char*>(iv.bytes.data()), iv.bytes.size()}; }

}  // namespace

BackendSecrets GenerateBackendSecrets(std::size_t secretLength) {
  return {crypto::RandomAlphanumeric(secretLength),
          crypto::AesKey::FromBytes(crypto::RandomBytes(crypto::AES128_KEY_BYTES)).value(),
          crypto::AesIv::FromBytes(crypto::RandomBytes(crypto::AES_BLOCK_BYTES)).value()};
}

BackendSecrets ParseBackendSecrets(std::string_view json) {
  const nlohmann::json object = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
  if (object.is_discarded() || !object.is_object()) {
    throw SecretsError("secrets: not a JSON object");
  }
  const auto secret = object.find("secret");
  if (secret == object.end() || !secret->is_string() || !IsLettersAndDigits(secret->get<std::string>())) {
    throw SecretsError("secrets: \"secret\" must be a non-empty text of ASCII letters and digits");
  }
  return {secret->get<std::string>(),
          crypto::AesKey::FromBytes(HexField(object, "key", crypto::AES128_KEY_BYTES)).value(),
          crypto::AesIv::FromBytes(HexField(object, "iv", crypto::AES_BLOCK_BYTES)).value()};
}

std::string BackendSecretsToJson(const BackendSecrets& secrets) {
  const nlohmann::json object = {{"secret", secrets.secret},
                                 {"key", crypto::HexEncode(AsText(secrets.key))},
                                 {"iv", crypto::HexEncode(AsText(secrets.iv))}};
  return object.dump(2) + "\n";
}

BackendSecrets LoadOrCreateBackendSecrets(const std::filesystem::path& file, std::size_t secretLength) {
  if (!std::filesystem::exists(file)) {
    const BackendSecrets secrets = GenerateBackendSecrets(secretLength);
    WriteOwnerOnlyFile(file, BackendSecretsToJson(secrets));
    return secrets;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw SecretsError("secrets: cannot read " + file.string());
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseBackendSecrets(text.str());
}

}  // namespace kolibri::devbackend
