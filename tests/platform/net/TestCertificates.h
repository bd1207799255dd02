// Certificates for the HTTPS tests: one the client trusts, one it does not, and one it
// trusts but that names another host. The client's CA file pins the first and the last.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/net/SelfSignedCert.h"
#include "support/TempDir.h"

namespace kolibri::net::testing {

struct CertPaths {
    std::filesystem::path cert;
    std::filesystem::path key;
};

class TestCertificates {
  public:
    TestCertificates()
        : trusted_(Write("trusted", SelfSignedCert::Generate())),
          untrusted_(Write("untrusted", SelfSignedCert::Generate())),
          wrongHost_(
              Write("wrong-host", SelfSignedCert::Generate(SelfSignedCertOptions{{"127.0.0.9"}, {}, 1}))),
          caBundle_(dir_ / "pinned.pem") {
        std::ofstream(caBundle_) << ReadAll(trusted_.cert) << ReadAll(wrongHost_.cert);
    }

    const CertPaths& Trusted() const { return trusted_; }
    const CertPaths& Untrusted() const { return untrusted_; }
    const CertPaths& WrongHost() const { return wrongHost_; }
    const std::filesystem::path& CaBundle() const { return caBundle_; }
    const test::TempDir& Dir() const { return dir_; }

  private:
    CertPaths Write(const std::string& name, const SelfSignedCert& cert) const {
        CertPaths paths{dir_ / (name + "-cert.pem"), dir_ / (name + "-key.pem")};
        cert.WritePem(paths.cert, paths.key);
        return paths;
    }
    static std::string ReadAll(const std::filesystem::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    test::TempDir dir_;
    CertPaths trusted_;
    CertPaths untrusted_;
    CertPaths wrongHost_;
    std::filesystem::path caBundle_;
};

}  // namespace kolibri::net::testing
