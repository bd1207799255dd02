// Secrets file handling for the standalone backend.
#include "BackendSecrets.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/crypto/KeyText.h"
#include "platform/crypto/Random.h"
#include "platform/data/ReadFile.h"
#include "platform/net/AtomicFileWriter.h"
#include "platform/net/PrivateFile.h"

namespace kolibri::devbackend {
namespace {

// Holds the header secret, the AES key and the IV as a JSON file and turns that file back into
// typed values. LoadOrCreateBackendSecrets generates and writes the file when it is missing;
// otherwise it checks the file's permissions, reads it and passes the text to ParseBackendSecrets.
// Parsing is strict about length and characters and reports a refusal as SecretsError. Reading and
// writing share these field names, so changing one makes existing files unreadable.
constexpr const char* SECRET_FIELD = "SECRET";
constexpr const char* KEY_FIELD = "KEY";
constexpr const char* IV_FIELD = "IV";

bool IsLettersAndDigits(std::string_view text) {
    // isalnum is undefined for negative values, which a plain char can have, hence the cast.
    // all_of is true for an empty text; the length test in Field rules that case out.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// A field's text; the message names the field and never its value.
std::string Field(const nlohmann::json& object, const char* name, std::size_t length,
                  bool (*valid)(std::string_view), const char* what) {
    const auto it = object.find(name);
    // The order matters: get_ref throws on a value that is not a string, so is_string has to come
    // before it. The length is counted in bytes.
    if (it == object.end() || !it->is_string() || it->get_ref<const std::string&>().size() != length ||
        !valid(it->get_ref<const std::string&>())) {
        throw SecretsError(std::string("secrets: \"") + name + "\" must be " + std::to_string(length) + " " +
                           what);
    }
    return it->get<std::string>();
}

template <typename Bytes>
std::string AsText(const Bytes& value) {
    return crypto::KeyBytesToText({reinterpret_cast<const char*>(value.bytes.data()), value.bytes.size()});
}

// KEY or IV: 16 printable characters or 32 hex digits; the message names the field and never its value.
std::string CipherBytes(const nlohmann::json& object, const char* name) {
    const auto it = object.find(name);
    // The key length serves for the IV too, because an AES-128 key and an AES block are both 16
    // bytes. The hexadecimal form takes two digits per byte, hence 32.
    const std::optional<std::string> bytes =
        it != object.end() && it->is_string()
            ? crypto::KeyBytesFromText(it->get_ref<const std::string&>(), crypto::AES128_KEY_BYTES)
            : std::nullopt;
    if (!bytes) {
        throw SecretsError(std::string("secrets: \"") + name + "\" must be " +
                           std::to_string(crypto::AES128_KEY_BYTES) + " printable ASCII characters or " +
                           std::to_string(2 * crypto::AES128_KEY_BYTES) + " hexadecimal digits");
    }
    return *bytes;
}

}  // namespace

BackendSecrets GenerateBackendSecrets() {
    // Key and IV are drawn from letters and digits, so both fit the 16-character printable form
    // that CipherBytes accepts.
    return {crypto::RandomAlphanumeric(SECRET_LENGTH),
            crypto::AesKey::FromBytes(crypto::RandomAlphanumeric(crypto::AES128_KEY_BYTES)).value(),
            crypto::AesIv::FromBytes(crypto::RandomAlphanumeric(crypto::AES_BLOCK_BYTES)).value()};
}

BackendSecrets ParseBackendSecrets(std::string_view json) {
    // Parsing without exceptions keeps the library's own error text, which can quote part of the
    // input and so of a secret, out of the messages.
    const nlohmann::json object = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (object.is_discarded() || !object.is_object()) {
        throw SecretsError("secrets: not a JSON object");
    }
    const std::string secret =
        Field(object, SECRET_FIELD, SECRET_LENGTH, IsLettersAndDigits, "ASCII letters and digits");
    const std::string key = CipherBytes(object, KEY_FIELD);
    const std::string iv = CipherBytes(object, IV_FIELD);
    // CipherBytes has already thrown for any text that does not yield 16 bytes, so value() is
    // reached only with the right length.
    return {secret, crypto::AesKey::FromBytes(key).value(), crypto::AesIv::FromBytes(iv).value()};
}

std::string BackendSecretsToJson(const BackendSecrets& secrets) {
    const nlohmann::json object = {
        {SECRET_FIELD, secrets.secret}, {KEY_FIELD, AsText(secrets.key)}, {IV_FIELD, AsText(secrets.iv)}};
    return object.dump(2) + "\n";
}

BackendSecrets LoadOrCreateBackendSecrets(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) {
        const BackendSecrets secrets = GenerateBackendSecrets();
        // Written before it is returned, so a failed write that throws leaves no backend running
        // on secrets the client cannot obtain. Owner-only access is also what the check below
        // demands on the next start.
        net::WriteFileAtomically(file, BackendSecretsToJson(secrets), net::FileAccess::OWNER_ONLY);
        return secrets;
    }
    try {
        // Checked before the contents are read. The error is converted so that callers meet a
        // refused file as SecretsError, like a malformed one.
        net::RequirePrivateFile(file, "secrets");
    } catch (const net::PrivateFileError& error) {
        throw SecretsError(error.what());  // it begins "secrets FILE"
    }
    const std::optional<std::string> text = ReadFile(file);
    if (!text) {
        throw SecretsError("secrets: cannot read " + file.string());
    }
    return ParseBackendSecrets(*text);
}

}  // namespace kolibri::devbackend
