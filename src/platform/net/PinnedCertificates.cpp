// Parses the pinned PEM bundle once, when the client is made, so a bad file fails early. Each
// handshake then verifies the peer's chain with the pinned set as the only trusted certificates,
// whatever store the TLS library has loaded for the context.
#include "platform/net/PinnedCertificates.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509_vfy.h>

#include <stdexcept>
#include <string>

namespace kolibri::net {

PinnedCertificates::PinnedCertificates(std::vector<X509Ptr> certificates)
    : certificates_(std::move(certificates)), trusted_(sk_X509_new_null()) {
    if (!trusted_) {
        throw std::bad_alloc();
    }
    for (const X509Ptr& cert : certificates_) {
        if (sk_X509_push(trusted_.get(), cert.get()) <= 0) {
            throw std::bad_alloc();
        }
    }
}

PinnedCertificates PinnedCertificates::FromFile(const std::filesystem::path& file) {
    const BioPtr bio(BIO_new_file(file.c_str(), "r"));
    if (!bio) {
        ERR_clear_error();
        throw std::runtime_error("CA file " + file.string() + ": cannot be read");
    }
    std::vector<X509Ptr> certificates;
    while (X509Ptr cert{PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)}) {
        certificates.push_back(std::move(cert));
    }
    // The loop always ends on "no start line"; anything else in the queue is noise for later callers.
    ERR_clear_error();
    if (certificates.empty()) {
        throw std::runtime_error("CA file " + file.string() + ": holds no PEM certificate");
    }
    return PinnedCertificates(std::move(certificates));
}

void PinnedCertificates::Enforce(SSL_CTX* context) const {
    // Replaces the library's chain verification (store lookups included); the result still reaches the
    // connection as its verify result, and host name checks stay with the caller.
    SSL_CTX_set_cert_verify_callback(context, &PinnedCertificates::Verify,
                                     const_cast<PinnedCertificates*>(this));
}

int PinnedCertificates::Verify(X509_STORE_CTX* context, void* pinned) {
    const auto* self = static_cast<const PinnedCertificates*>(pinned);
    X509_STORE_CTX_set0_trusted_stack(context, self->trusted_.get());
    // A pinned leaf or intermediate ends the chain by itself, without its issuer.
    X509_STORE_CTX_set_flags(context, X509_V_FLAG_PARTIAL_CHAIN);
    return X509_verify_cert(context);
}

}  // namespace kolibri::net
