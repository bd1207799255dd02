// kolibri-backend: runs the development backend until SIGINT or SIGTERM. Every argument and every file it
// names is checked before anything is written, and what a failed start wrote is removed again.
#include <csignal>
#include <iostream>

#include "BackendOptions.h"
#include "BuildVersion.h"
#include "DevBackend.h"
#include "platform/net/AtomicFileWriter.h"
#include "platform/net/DeploymentSettings.h"
#include "platform/net/SelfSignedCert.h"

namespace {

namespace fs = std::filesystem;
using namespace kolibri::devbackend;
using kolibri::net::DeploymentSettings;

// Passed as validDays when RunStandalone generates a certificate; the data folder path leaves its
// certificate to DeploymentSettings.
constexpr int CERTIFICATE_VALID_DAYS = 365;
constexpr const char* SETTINGS_FILE = "deployment.json";
constexpr const char* DATA_CONFIG_FILE = "dev-backend.json";
constexpr const char* DATA_STATE_FILE = "dev-backend.db";

// Blocks the stop signals in every thread (the server's threads inherit the mask) so that main can wait for
// them.
sigset_t BlockStopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // The mask applies to the calling thread and is inherited by threads it creates later, so this
    // has to run before the backend exists. A signal that arrives between here and sigwait stays
    // pending instead of killing the process halfway through a start.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

// The files a start creates, removed again unless the backend comes up.
class CreatedFiles {
  public:
    CreatedFiles() = default;
    CreatedFiles(const CreatedFiles&) = delete;
    CreatedFiles& operator=(const CreatedFiles&) = delete;
    // Runs on every way out of a start, including an exception. Without Keep() it deletes what Add
    // recorded, so a failed first start leaves the next one the same situation to begin from.
    ~CreatedFiles() {
        if (kept) {
            return;
        }
        // Newest first: a folder empties before it goes.
        for (auto file = files.rbegin(); file != files.rend(); ++file) {
            // The error_code overload keeps remove from throwing inside a destructor, which would
            // end the process during unwinding. A file that was never written, or a folder that
            // still holds something else, is simply passed over.
            std::error_code ignored;
            fs::remove(*file, ignored);
        }
    }
    // Only what does not exist yet is the start's own.
    void Add(const fs::path& file) {
        // The check is made at the time of the call, so Add must come before the file is written.
        // Called afterwards, it would take the new file for one that was already there and leave
        // it behind.
        if (!fs::exists(file)) {
            files.push_back(file);
        }
    }
    void AddState(const std::string& state) {
        // SQLite keeps its journals beside the database under these suffixes, so dev-backend.db
        // may come with dev-backend.db-wal and dev-backend.db-shm. The empty suffix stands for the
        // database itself.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            Add(state + suffix);
        }
    }
    void Keep() { kept = true; }

  private:
    std::vector<fs::path> files;
    bool kept = false;
};

// A file about to be written needs an existing folder that is one.
void RequireFolderFor(const fs::path& file, const std::string& what) {
    // A bare name such as cert.pem has an empty parent path, which is_directory would reject, so
    // the current folder is checked in its place.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!fs::is_directory(folder)) {
        throw std::runtime_error(what + " " + file.string() + ": the folder " + folder.string() +
                                 " does not exist");
    }
    if (fs::is_directory(file)) {
        throw std::runtime_error(what + " " + file.string() + " is a folder where a file should be");
    }
}

// An explicitly named file wins over the one in the data folder, and with neither the defaults
// apply. A named file is not tested for existence here but goes straight to the loader, while a
// missing one in the data folder is normal.
DevBackendConfig LoadConfig(const BackendOptions& options) {
    if (options.configFile) {
        return LoadDevBackendConfig(*options.configFile);
    }
    if (options.dataDir && fs::exists(*options.dataDir / DATA_CONFIG_FILE)) {
        return LoadDevBackendConfig(*options.dataDir / DATA_CONFIG_FILE);
    }
    return {};
}

// Turns the settings' key and IV bytes into the types the backend takes. Either conversion may
// come back empty, so both are tested before being dereferenced, and the error names the settings
// file.
BackendSecrets SecretsOf(const DeploymentSettings& settings, const fs::path& file) {
    const auto key = kolibri::crypto::AesKey::FromBytes(settings.Key().Reveal());
    const auto iv = kolibri::crypto::AesIv::FromBytes(settings.Iv().Reveal());
    if (!key || !iv) {
        throw std::runtime_error(file.string() + ": KEY and IV must be 16 bytes");
    }
    return {std::string(settings.Secret().Reveal()), *key, *iv};
}

void WritePortFile(const BackendOptions& options, const DevBackend& backend) {
    if (options.portFile) {
        kolibri::net::WriteFileAtomically(*options.portFile, std::to_string(backend.Port()) + "\n",
                                          kolibri::net::FileAccess::WORLD_READABLE);
    }
}

// Blocks the main thread until SIGINT or SIGTERM is taken from the pending set. sigwait needs both
// to be blocked already, which is why the set comes from BlockStopSignals. Either signal counts as
// a normal end with exit code 0.
int Serve(DevBackend& backend, const sigset_t& stopSignals) {
    int received = 0;
    sigwait(&stopSignals, &received);
    backend.Stop();
    std::cout << "stopped" << std::endl;
    return 0;
}

int RunStandalone(const BackendOptions& options) {
    const DevBackendConfig config = LoadConfig(options);
    const bool haveCert = fs::exists(options.certFile);
    const bool haveKey = fs::exists(options.keyFile);
    // A certificate without its key, or the reverse, is refused rather than half replaced. With
    // generateCertOnly the pair is written anew in any case, so a lone file does not matter.
    if (haveCert != haveKey && !options.generateCertOnly) {
        throw std::runtime_error("only one of " + options.certFile.string() + " and " +
                                 options.keyFile.string() +
                                 " exists; give both, or neither to have them generated");
    }
    RequireFolderFor(options.certFile, "TLS certificate");
    RequireFolderFor(options.keyFile, "TLS private key");
    std::optional<BackendSecrets> secrets;
    // Existing secrets are loaded during the checks, so an unreadable file fails the start before
    // a certificate is written. Missing ones are created further down, once all checks have
    // passed.
    if (fs::exists(options.secretsFile)) {
        secrets = LoadOrCreateBackendSecrets(options.secretsFile);
    } else {
        RequireFolderFor(options.secretsFile, "secrets file");
    }
    if (options.stateFile != ":memory:") {
        RequireFolderFor(options.stateFile, "state file");
    }
    if (options.portFile) {
        RequireFolderFor(*options.portFile, "port file");
    }

    // Declared before the backend, so it is destroyed after it: on a failed start the backend is
    // gone before its state files are removed.
    CreatedFiles created;
    // Testing the certificate alone is enough here, because a mismatch with the key was refused
    // above.
    if (options.generateCertOnly || !haveCert) {
        created.Add(options.certFile);
        created.Add(options.keyFile);
        kolibri::net::SelfSignedCert::Generate({.validDays = CERTIFICATE_VALID_DAYS})
            .WritePem(options.certFile, options.keyFile);
        std::cout << "wrote self-signed certificate " << options.certFile.string() << " and key "
                  << options.keyFile.string() << std::endl;
        if (options.generateCertOnly) {
            // Without this the destructor would delete the pair that was just written, as this
            // branch returns before the Keep() below.
            created.Keep();
            return 0;
        }
    }
    if (!secrets) {
        created.Add(options.secretsFile);
        secrets = LoadOrCreateBackendSecrets(options.secretsFile);
    }
    if (options.stateFile != ":memory:") {
        created.AddState(options.stateFile);
    }
    const sigset_t stopSignals = BlockStopSignals();
    DevBackend backend(config, *secrets, options.certFile, options.keyFile, options.stateFile);
    backend.Start(options.port);
    // Start has succeeded, so the files now belong to a working backend. A later failure, such as
    // a port file that cannot be written, no longer removes them.
    created.Keep();
    std::cout << "listening on " << backend.BaseUrl() << std::endl;
    // Last: whoever waits for the port file finds the lines above written.
    WritePortFile(options, backend);
    return Serve(backend, stopSignals);
}

int RunForDataFolder(const BackendOptions& options) {
    const fs::path dir = *options.dataDir;
    const fs::path settingsFile = dir / SETTINGS_FILE;
    const kolibri::net::DevelopmentCertFiles cert = DeploymentSettings::DevelopmentCertPaths(dir);
    const DevBackendConfig config = LoadConfig(options);
    if (fs::exists(dir) && !fs::is_directory(dir)) {
        throw std::runtime_error("data folder " + dir.string() + " is a file, not a folder");
    }
    // The settings file alone decides whether the folder is new. A folder that exists without it
    // is set up, and files already in it are not recorded for removal.
    const bool fresh = !fs::exists(settingsFile);
    std::optional<DeploymentSettings> settings;
    if (!fresh) {
        settings = DeploymentSettings::Load(settingsFile);
        if (!fs::exists(cert.certFile) || !fs::exists(cert.keyFile)) {
            throw std::runtime_error(settingsFile.string() + " has no backend certificate beside it (" +
                                     cert.certFile.filename().string() + ", " +
                                     cert.keyFile.filename().string() +
                                     "); move the settings aside to set the folder up afresh");
        }
    }
    if (options.portFile) {
        RequireFolderFor(*options.portFile, "port file");
    }

    CreatedFiles created;
    // Recorded first and therefore removed last, after the files inside it. A folder that already
    // existed is not recorded and survives a failed start.
    created.Add(dir);
    std::error_code notMade;
    fs::create_directories(dir, notMade);
    if (notMade) {
        throw std::runtime_error("cannot create the data folder " + dir.string() + ": " + notMade.message());
    }
    if (fresh) {
        for (const fs::path& file : {cert.certFile, cert.keyFile, settingsFile}) {
            created.Add(file);
        }
        settings = DeploymentSettings::GenerateDevelopment(dir);
    }
    const std::string state = (dir / DATA_STATE_FILE).string();
    created.AddState(state);
    const sigset_t stopSignals = BlockStopSignals();
    DevBackend backend(config, SecretsOf(*settings, settingsFile), cert.certFile, cert.keyFile, state);
    backend.Start(options.port);
    // A new port every run unless --port fixes it: the settings follow.
    settings->SetServerUrl(backend.BaseUrl());
    // Saved before Keep(), so if this fails on a fresh folder the whole setup is undone.
    settings->Save(settingsFile);
    created.Keep();
    std::cout << (fresh ? "set up " : "using ") << settingsFile.string() << "\n"
              << "listening on " << backend.BaseUrl() << "\n"
              << "play with: kolibri --data " << dir.string() << " --server " << backend.BaseUrl()
              << std::endl;
    // Last: whoever waits for the port file finds the settings and the lines above in place.
    WritePortFile(options, backend);
    return Serve(backend, stopSignals);
}

}  // namespace

// Exit codes: 2 for arguments that do not parse, 1 for a start that failed, 0 for help, version or
// a normal stop.
int main(int argc, char** argv) {
    const ParsedOptions parsed = ParseBackendOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "kolibri-backend: " << parsed.error << "; see --help\n";
        return 2;
    }
    if (parsed.options.help) {
        std::cout << BackendUsage();
        return 0;
    }
    if (parsed.options.version) {
        std::cout << kolibri::build::VersionLine("kolibri-backend") << std::endl;
        return 0;
    }
    // Catching here also guarantees that the stack unwinds, which the cleanup in CreatedFiles
    // depends on; an uncaught exception may end the process without running destructors.
    try {
        return parsed.options.dataDir ? RunForDataFolder(parsed.options) : RunStandalone(parsed.options);
    } catch (const std::exception& error) {
        std::cerr << "kolibri-backend: " << error.what() << std::endl;
        return 1;
    }
}
