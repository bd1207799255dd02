// Command line of the standalone kolibri-backend.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kolibri::devbackend {

struct BackendOptions {
    std::optional<std::filesystem::path> configFile;  // none: neutral built-in values
    std::uint16_t port = 0;                           // 0: any free port
    std::string stateFile = "kolibri-backend.sqlite";
    std::filesystem::path certFile = "kolibri-backend-cert.pem";
    std::filesystem::path keyFile = "kolibri-backend-key.pem";
    std::filesystem::path secretsFile = "kolibri-backend-secrets.json";
    std::optional<std::filesystem::path> portFile;
    // One folder for a game's data: its deployment settings, this backend's certificate, key and state.
    std::optional<std::filesystem::path> dataDir;
    bool generateCertOnly = false;
    bool help = false;
    bool version = false;
};

struct ParsedOptions {
    BackendOptions options;
    std::string error;  // empty when the command line was valid
};

// args without the program name.
[[nodiscard]] ParsedOptions ParseBackendOptions(const std::vector<std::string>& args);

[[nodiscard]] std::string BackendUsage();

}  // namespace kolibri::devbackend
