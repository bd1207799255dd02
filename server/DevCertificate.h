// A self-signed TLS certificate for the loopback development backend (127.0.0.1 and localhost), made with
// OpenSSL's X509 API. Clients pin this certificate as their only trust anchor for the backend.
#pragma once

#include <filesystem>
#include <string>

namespace kolibri::devbackend {

struct PemCertificate {
  std::string certificatePem;
  std::string privateKeyPem;
};

// A fresh P-256 key and a certificate valid from now for validDays, with the subject alternative names
// IP:127.0.0.1 and DNS:localhost. Throws std::runtime_error when OpenSSL fails.
[[nodiscard]] PemCertificate GenerateLoopbackCertificate(int validDays);

// Generates and writes both files; the key file is readable by its owner only.
void WriteLoopbackCertificate(const std::filesystem::path& certificateFile, const std::filesystem::path& keyFile,
                              int validDays);

}  // namespace kolibri::devbackend
