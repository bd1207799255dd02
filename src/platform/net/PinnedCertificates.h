// Extra trust anchors read from a PEM file (for instance the development backend's
// self-signed certificate), added on top of the system store for every TLS connection.
#pragma once

#include <openssl/x509.h>

#include <filesystem>
#include <vector>

#include "platform/net/OpenSslHandles.h"

namespace kolibri::net {

class PinnedCertificates {
  public:
    // Reads every certificate in the file. Throws std::runtime_error naming the file when it
    // cannot be read or holds no certificate.
    static PinnedCertificates FromFile(const std::filesystem::path& file);

    // Adds the certificates to a TLS context's store; false when OpenSSL refuses one.
    bool AddTo(X509_STORE* store) const;

    std::size_t Count() const { return certificates_.size(); }

  private:
    explicit PinnedCertificates(std::vector<X509Ptr> certificates);

    std::vector<X509Ptr> certificates_;
};

}  // namespace kolibri::net
