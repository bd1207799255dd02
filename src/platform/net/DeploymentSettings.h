// The deployment settings of one installation: backend address, shared secret, cipher key
// and IV, and an optional pinned CA file. Read from a JSON file; the secrets can only be
// read through ConfidentialText::Reveal(), and the printable form is Redacted().
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/net/ConfidentialText.h"

namespace kolibri::net {

// Names the file and the field at fault; never contains a field's value.
class DeploymentSettingsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Where the development backend's certificate and key live inside a settings folder.
struct DevelopmentCertFiles {
    std::filesystem::path certFile;
    std::filesystem::path keyFile;
};

class DeploymentSettings {
  public:
    static constexpr std::size_t SECRET_LENGTH = 14;
    static constexpr std::size_t KEY_LENGTH = 16;
    static constexpr std::size_t IV_LENGTH = 16;

    // Reads {"SERVER_URL", "SECRET", "KEY", "IV", optional "CA_FILE"}. KEY and IV are 16 printable
    // ASCII characters or 32 hex digits; Key() and Iv() hold the 16 bytes either way. A relative
    // CA_FILE is taken relative to the settings file's folder; an absolute one that no longer exists
    // gives way to the file of that name beside the settings (a moved or restored folder). A file
    // that other users may read or write is refused. Throws DeploymentSettingsError.
    static DeploymentSettings Load(const std::filesystem::path& file);

    // Fresh random SECRET (hex), KEY and IV (alphanumeric), and a self-signed certificate for
    // 127.0.0.1/localhost written to DevelopmentCertPaths(folder), pinned as CA_FILE.
    // SERVER_URL stays empty until SetServerUrl(); Save() refuses it before that.
    static DeploymentSettings GenerateDevelopment(const std::filesystem::path& folder);
    static DevelopmentCertFiles DevelopmentCertPaths(const std::filesystem::path& folder);

    // An https URL ending in "/". Throws DeploymentSettingsError otherwise.
    void SetServerUrl(std::string url);
    // Whether SetServerUrl() takes `url`: for checking an address before anything starts.
    static bool IsServerUrl(std::string_view url);

    // Writes the JSON file, owner-only (0600); KEY and IV as text when printable, else as hex;
    // CA_FILE relative to the file's folder when it lies inside it.
    // Throws DeploymentSettingsError.
    void Save(const std::filesystem::path& file) const;

    const std::string& ServerUrl() const { return serverUrl_; }
    const ConfidentialText& Secret() const { return secret_; }
    const ConfidentialText& Key() const { return key_; }
    const ConfidentialText& Iv() const { return iv_; }
    const std::optional<std::filesystem::path>& CaFile() const { return caFile_; }

    // For logs: the URL and CA file, with SECRET, KEY and IV shown only as redacted.
    std::string Redacted() const;

  private:
    DeploymentSettings(std::string serverUrl, ConfidentialText secret, ConfidentialText key,
                       ConfidentialText iv, std::optional<std::filesystem::path> caFile);

    std::string serverUrl_;
    ConfidentialText secret_;
    ConfidentialText key_;
    ConfidentialText iv_;
    std::optional<std::filesystem::path> caFile_;
};

}  // namespace kolibri::net
