// The pinned trust anchors read from a PEM file (for instance the development backend's self-signed
// certificate). When they are configured they replace the system store: a peer is trusted only if its chain
// leads to one of them.
#pragma once

#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/net/OpenSslHandles.h"

namespace kolibri::net {

class PinnedCertificates {
  public:
    // Reads every certificate in the file. Throws std::runtime_error naming the file when it
    // cannot be read or holds no certificate.
    static PinnedCertificates FromFile(const std::filesystem::path& file);

    // Makes every handshake of this TLS context verify the peer against the pinned certificates
    // alone; any certificate that `this` holds may end the chain, even one that is not a CA.
    void Enforce(SSL_CTX* context) const;

    std::size_t Count() const { return certificates_.size(); }

  private:
    struct StackDeleter {
        void operator()(STACK_OF(X509) * stack) const { sk_X509_free(stack); }
    };

    explicit PinnedCertificates(std::vector<X509Ptr> certificates);
    static int Verify(X509_STORE_CTX* context, void* pinned);

    std::vector<X509Ptr> certificates_;
    // Borrows the certificates above; the trusted set handed to every verification.
    std::unique_ptr<STACK_OF(X509), StackDeleter> trusted_;
};

}  // namespace kolibri::net
