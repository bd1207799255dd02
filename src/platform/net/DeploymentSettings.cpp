// Validation, JSON (de)serialisation and development generation of the deployment settings.
// Error texts name the file and the field but never echo a value, since they reach the log.
#include "platform/net/DeploymentSettings.h"

#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/crypto/Hex.h"
#include "platform/crypto/KeyText.h"
#include "platform/crypto/Random.h"
#include "platform/data/ReadFile.h"
#include "platform/net/AtomicFileWriter.h"
#include "platform/net/PrivateFile.h"
#include "platform/net/SelfSignedCert.h"

namespace kolibri::net {
namespace {

// Settings enter through Load, which parses the file into a JSON object and passes it to one
// reader per field, or through GenerateDevelopment, which makes new values. Both end in the
// private constructor, which checks nothing itself. Save turns the values back into JSON under the
// same field names, so renaming a constant here makes existing files fail to load. Generated
// settings have no server address, so SetServerUrl must come before Save. Problems with a field,
// the JSON or the final write are reported as DeploymentSettingsError.
constexpr std::string_view SERVER_URL = "SERVER_URL";
constexpr std::string_view SECRET = "SECRET";
constexpr std::string_view KEY = "KEY";
constexpr std::string_view IV = "IV";
constexpr std::string_view CA_FILE = "CA_FILE";
constexpr std::string_view HTTPS_PREFIX = "https://";

std::string Where(const std::filesystem::path& file) {
    return "deployment settings " + file.string();
}

// Callers rely on this not returning: RequiredString dereferences its iterator right after the
// check. The problem text must describe the rule that was broken, not the value found. A missing
// key gives: deployment settings a.json: field "KEY" is missing.
[[noreturn]] void ThrowField(const std::filesystem::path& file, std::string_view field,
                             const std::string& problem) {
    throw DeploymentSettingsError(Where(file) + ": field \"" + std::string(field) + "\" " + problem);
}

bool IsValidServerUrl(std::string_view url) {
    if (!url.starts_with(HTTPS_PREFIX) || url.size() <= HTTPS_PREFIX.size() + 1 || !url.ends_with('/')) {
        return false;
    }
    for (const char c : url) {
        // Spaces, control characters and DEL are refused. Bytes above 0x7F fail too, whether char
        // is signed (negative, so below the space) or unsigned (above the tilde).
        if (c <= ' ' || c > '~') {
            return false;
        }
    }
    return true;
}

// Compares ASCII ranges directly, so the locale has no influence. Empty text passes, which is why
// SecretFrom checks the length as well.
bool IsAlphanumeric(std::string_view text) {
    for (const char c : text) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}

// The result refers into the given object and is valid only as long as that object lives and is
// not changed.
const nlohmann::json& RequiredString(const nlohmann::json& object, const std::filesystem::path& file,
                                     std::string_view field) {
    const auto found = object.find(field);
    if (found == object.end()) {
        ThrowField(file, field, "is missing");
    }
    if (!found->is_string()) {
        ThrowField(file, field, "must be a string");
    }
    return *found;
}

std::string ServerUrlFrom(const nlohmann::json& object, const std::filesystem::path& file) {
    std::string url = RequiredString(object, file, SERVER_URL).get<std::string>();
    if (!IsValidServerUrl(url)) {
        ThrowField(file, SERVER_URL, "must be an https URL ending in \"/\"");
    }
    return url;
}

ConfidentialText SecretFrom(const nlohmann::json& object, const std::filesystem::path& file) {
    // Wrapped before it is checked, so this copy is also wiped when the check throws.
    ConfidentialText secret(RequiredString(object, file, SECRET).get<std::string>());
    if (secret.Reveal().size() != DeploymentSettings::SECRET_LENGTH || !IsAlphanumeric(secret.Reveal())) {
        ThrowField(
            file, SECRET,
            "must be " + std::to_string(DeploymentSettings::SECRET_LENGTH) + " ASCII letters and digits");
    }
    return secret;
}

ConfidentialText CipherBytesFrom(const nlohmann::json& object, const std::filesystem::path& file,
                                 std::string_view field, std::size_t length) {
    const ConfidentialText text(RequiredString(object, file, field).get<std::string>());
    // With a length of 16 the field may hold 16 characters or 32 hex digits. The two forms differ
    // in length, so one cannot be mistaken for the other.
    std::optional<std::string> bytes = crypto::KeyBytesFromText(text.Reveal(), length);
    if (!bytes) {
        ThrowField(file, field,
                   "must be " + std::to_string(length) + " printable ASCII characters or " +
                       std::to_string(2 * length) + " hexadecimal digits");
    }
    return ConfidentialText(std::move(*bytes));
}

std::optional<std::filesystem::path> CaFileFrom(const nlohmann::json& object,
                                                const std::filesystem::path& file) {
    const auto found = object.find(CA_FILE);
    // A missing field and an explicit null both mean that no CA file is pinned; an empty string is
    // an error.
    if (found == object.end() || found->is_null()) {
        return std::nullopt;
    }
    if (!found->is_string() || found->get<std::string>().empty()) {
        ThrowField(file, CA_FILE, "must be a non-empty path");
    }
    const std::filesystem::path caFile(found->get<std::string>());
    const std::filesystem::path folder = file.parent_path();
    if (!caFile.is_absolute()) {
        // For /srv/app/settings.json, "ca.pem" becomes /srv/app/ca.pem, whatever the working
        // directory is.
        return folder / caFile;
    }
    // A folder that was moved or restored elsewhere still names its old place: the file of that name beside
    // the settings stands in for one that is gone.
    std::error_code error;
    const std::filesystem::path beside = folder / caFile.filename();
    // The error_code overloads return false instead of throwing, so a path that cannot be examined
    // counts as gone.
    if (!std::filesystem::exists(caFile, error) && std::filesystem::is_regular_file(beside, error)) {
        return beside;
    }
    // Also reached when neither file exists: the configured path is kept as it was written.
    return caFile;
}

// CA_FILE as saved: relative to the settings' folder when it lies in it, so the folder can move.
std::string SavedCaFile(const std::filesystem::path& caFile, const std::filesystem::path& file) {
    // Both paths are made absolute and normalised first, because a relative and an absolute path
    // cannot be compared lexically. Symbolic links are not resolved.
    const std::filesystem::path folder = std::filesystem::absolute(file).parent_path().lexically_normal();
    const std::filesystem::path absolute = std::filesystem::absolute(caFile).lexically_normal();
    const std::filesystem::path relative = absolute.lexically_relative(folder);
    // With settings in /srv/app, /srv/app/certs/ca.pem gives "certs/ca.pem" and is inside, while
    // /srv/ca.pem gives "../ca.pem" and is not. An empty result means that no relative path
    // exists, as between different roots.
    const bool inside = !relative.empty() && *relative.begin() != "..";
    return inside ? relative.string() : caFile.string();
}

nlohmann::json ParseObject(const std::filesystem::path& file) {
    try {
        // Runs before the read, so a refused file is never parsed. Its error is rethrown as the
        // one type that callers of Load expect.
        RequirePrivateFile(file, "deployment settings");
    } catch (const PrivateFileError& error) {
        throw DeploymentSettingsError(error.what());
    }
    std::optional<std::string> bytes = ReadFile(file);
    if (!bytes) {
        throw DeploymentSettingsError(Where(file) + ": cannot be read");
    }
    const ConfidentialText text(std::move(*bytes));
    nlohmann::json object;
    try {
        object = nlohmann::json::parse(text.Reveal());
    } catch (const nlohmann::json::parse_error& error) {
        // The library's message quotes the text around the fault, which may be a secret.
        throw DeploymentSettingsError(Where(file) + ": is not valid JSON (at byte " +
                                      std::to_string(error.byte) + ")");
    }
    // Valid JSON such as [] or 3 gets this far. Without the check, it would be reported as a
    // missing field.
    if (!object.is_object()) {
        throw DeploymentSettingsError(Where(file) + ": must hold a JSON object");
    }
    return object;
}

}  // namespace

DeploymentSettings::DeploymentSettings(std::string serverUrl, ConfidentialText secret, ConfidentialText key,
                                       ConfidentialText iv, std::optional<std::filesystem::path> caFile)
    : serverUrl_(std::move(serverUrl)),
      secret_(std::move(secret)),
      key_(std::move(key)),
      iv_(std::move(iv)),
      caFile_(std::move(caFile)) {}

DeploymentSettings DeploymentSettings::Load(const std::filesystem::path& file) {
    const nlohmann::json object = ParseObject(file);
    // The order in which these arguments are evaluated is unspecified, so when several fields are
    // bad, any one of them may be the one reported.
    return DeploymentSettings(ServerUrlFrom(object, file), SecretFrom(object, file),
                              CipherBytesFrom(object, file, KEY, KEY_LENGTH),
                              CipherBytesFrom(object, file, IV, IV_LENGTH), CaFileFrom(object, file));
}

DevelopmentCertFiles DeploymentSettings::DevelopmentCertPaths(const std::filesystem::path& folder) {
    return DevelopmentCertFiles{folder / "dev-backend-cert.pem", folder / "dev-backend-key.pem"};
}

DeploymentSettings DeploymentSettings::GenerateDevelopment(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    // Made absolute so that the pinned path still holds if the working directory changes.
    const DevelopmentCertFiles files = DevelopmentCertPaths(std::filesystem::absolute(folder));
    SelfSignedCert::Generate().WritePem(files.certFile, files.keyFile);
    // Each random byte becomes two hex digits, so 14 / 2 = 7 bytes give the 14 characters that
    // SecretFrom demands. SECRET_LENGTH must stay even for this to match.
    return DeploymentSettings({}, ConfidentialText(crypto::HexEncode(crypto::RandomBytes(SECRET_LENGTH / 2))),
                              ConfidentialText(crypto::RandomAlphanumeric(KEY_LENGTH)),
                              ConfidentialText(crypto::RandomAlphanumeric(IV_LENGTH)), files.certFile);
}

bool DeploymentSettings::IsServerUrl(std::string_view url) {
    return IsValidServerUrl(url);
}

void DeploymentSettings::SetServerUrl(std::string url) {
    // Checked before the assignment, so a refused address leaves the previous one in place.
    if (!IsValidServerUrl(url)) {
        throw DeploymentSettingsError("deployment settings: SERVER_URL must be an https URL ending in \"/\"");
    }
    serverUrl_ = std::move(url);
}

void DeploymentSettings::Save(const std::filesystem::path& file) const {
    // Checked before anything is written, so settings without an address leave an existing file
    // untouched.
    if (!IsValidServerUrl(serverUrl_)) {
        ThrowField(file, SERVER_URL, "is not set to an https URL ending in \"/\"");
    }
    // The ordered variant keeps the fields in the order they are inserted here; the plain json
    // type would sort them by name.
    nlohmann::ordered_json object;
    object[SERVER_URL] = serverUrl_;
    object[SECRET] = secret_.Reveal();
    const ConfidentialText keyText(crypto::KeyBytesToText(key_.Reveal()));
    const ConfidentialText ivText(crypto::KeyBytesToText(iv_.Reveal()));
    object[KEY] = keyText.Reveal();
    object[IV] = ivText.Reveal();
    if (caFile_) {
        object[CA_FILE] = SavedCaFile(*caFile_, file);
    }
    // The whole file text contains the secrets, so it is held in a buffer that is wiped on
    // destruction.
    const ConfidentialText text(object.dump(2) + "\n");
    try {
        WriteFileAtomically(file, text.Reveal(), FileAccess::OWNER_ONLY);
    } catch (const std::system_error& error) {
        throw DeploymentSettingsError(Where(file) + ": " + error.what());
    }
}

// The secret fields are fixed text and their values are not consulted, so the output does not even
// show whether they are set.
std::string DeploymentSettings::Redacted() const {
    std::ostringstream text;
    text << "deployment settings: SERVER_URL=" << (serverUrl_.empty() ? "(unset)" : serverUrl_)
         << " CA_FILE=" << (caFile_ ? caFile_->string() : "(system store only)")
         << " SECRET=(redacted) KEY=(redacted) IV=(redacted)";
    return text.str();
}

}  // namespace kolibri::net
