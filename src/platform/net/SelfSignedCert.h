// A freshly generated key pair and self-signed TLS certificate, for the development backend
// on loopback. Pinned as the client's CA file, it lets verification of peer and host pass.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kolibri::net {

struct SelfSignedCertOptions {
    std::vector<std::string> ipAddresses{"127.0.0.1"};
    std::vector<std::string> dnsNames{"localhost"};
    int validDays = 3650;
};

class SelfSignedCert {
  public:
    // An EC P-256 key and a certificate naming every address and name in subjectAltName.
    // Throws std::runtime_error when OpenSSL fails or no address or name is given.
    static SelfSignedCert Generate(const SelfSignedCertOptions& options = {});

    SelfSignedCert(SelfSignedCert&&) noexcept;
    SelfSignedCert& operator=(SelfSignedCert&&) noexcept;
    ~SelfSignedCert();

    std::string CertificatePem() const;

    // The certificate is written world-readable, the private key owner-only (0600).
    // Throws std::system_error naming the file that could not be written.
    void WritePem(const std::filesystem::path& certFile, const std::filesystem::path& keyFile) const;

  private:
    struct Keys;  // the OpenSSL certificate and key, known only to the .cpp
    explicit SelfSignedCert(std::unique_ptr<Keys> keys);

    std::unique_ptr<Keys> keys_;
};

}  // namespace kolibri::net
