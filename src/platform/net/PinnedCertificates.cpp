// Parses the pinned PEM bundle once, when the client is made, so a bad file fails early
// and each new connection only adds already-parsed certificates.
#include "platform/net/PinnedCertificates.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509_vfy.h>

#include <stdexcept>
#include <string>

namespace kolibri::net {

PinnedCertificates::PinnedCertificates(std::vector<X509Ptr> certificates)
    : certificates_(std::move(certificates)) {}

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

bool PinnedCertificates::AddTo(X509_STORE* store) const {
    for (const X509Ptr& cert : certificates_) {
        if (X509_STORE_add_cert(store, cert.get()) != 1) {
            // A store shared between connections may already hold it; that is not a failure.
            const unsigned long error = ERR_peek_last_error();
            ERR_clear_error();
            if (ERR_GET_REASON(error) != X509_R_CERT_ALREADY_IN_HASH_TABLE) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace kolibri::net
