// kolibri-backend: runs the development backend until SIGINT or SIGTERM.
#include <csignal>
#include <iostream>

#include "BackendOptions.h"
#include "DevBackend.h"
#include "platform/net/AtomicFileWriter.h"
#include "platform/net/SelfSignedCert.h"

namespace {

using namespace kolibri::devbackend;

constexpr int CERTIFICATE_VALID_DAYS = 365;

// Blocks the stop signals in every thread (the server's threads inherit the mask) so that main can wait for
// them.
sigset_t BlockStopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

// Returns 0 both after writing only a certificate and after a signalled stop; failures leave as
// exceptions, which main turns into exit status 1.
int Run(const BackendOptions& options) {
    // One existing file of the pair is enough to skip generation, so a lone key or certificate is
    // not replaced unless generateCertOnly asks for it.
    const bool haveCertificate =
        std::filesystem::exists(options.certFile) || std::filesystem::exists(options.keyFile);
    if (options.generateCertOnly || !haveCertificate) {
        kolibri::net::SelfSignedCert::Generate({.validDays = CERTIFICATE_VALID_DAYS})
            .WritePem(options.certFile, options.keyFile);
        std::cout << "wrote self-signed certificate " << options.certFile.string() << " and key "
                  << options.keyFile.string() << std::endl;
        if (options.generateCertOnly) {
            return 0;
        }
    }
    const DevBackendConfig config =
        options.configFile ? LoadDevBackendConfig(*options.configFile) : DevBackendConfig{};
    const BackendSecrets secrets = LoadOrCreateBackendSecrets(options.secretsFile);

    // Must come before the backend is created and started: a thread begun earlier would keep
    // SIGINT and SIGTERM unblocked, and their default action would end the process without
    // reaching Stop().
    const sigset_t stopSignals = BlockStopSignals();
    DevBackend backend(config, secrets, options.certFile, options.keyFile, options.stateFile);
    backend.Start(options.port);
    // Written only after Start() has returned, so whoever waits for this file reads the port of a
    // started backend.
    if (options.portFile) {
        kolibri::net::WriteFileAtomically(*options.portFile, std::to_string(backend.Port()) + "\n",
                                          kolibri::net::FileAccess::WORLD_READABLE);
    }
    std::cout << "listening on " << backend.BaseUrl() << std::endl;

    int received = 0;
    // Takes the blocked signal synchronously, so Stop() runs as ordinary code on this thread, free
    // of signal handler limits.
    sigwait(&stopSignals, &received);
    backend.Stop();
    std::cout << "stopped" << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const ParsedOptions parsed = ParseBackendOptions(std::vector<std::string>(argv + 1, argv + argc));
    // A parse error wins over help: usage then goes to stderr with status 2, not to stdout with 0.
    if (!parsed.error.empty()) {
        std::cerr << "kolibri-backend: " << parsed.error << "\n\n" << BackendUsage();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << BackendUsage();
        return 0;
    }
    try {
        return Run(parsed.options);
    } catch (const std::exception& error) {
        std::cerr << "kolibri-backend: " << error.what() << std::endl;
        return 1;
    }
}
