// A certificate authority for tests: a self-signed CA certificate and the server certificates it issues, so
// that a test can present two certificates for the same host from two different CAs.
#pragma once

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/net/AtomicFileWriter.h"
#include "platform/net/OpenSslHandles.h"
#include "platform/net/TestCertificates.h"

namespace kolibri::net::testing {

class TestCa {
  public:
    explicit TestCa(const std::string& name) : key_(EVP_EC_gen("P-256")), cert_(X509_new()) {
        // A null issuer makes the certificate its own issuer, which together with signing by its
        // own key makes it self-signed.
        Build(cert_.get(), name, key_.get(), nullptr);
        Extend(cert_.get(), cert_.get(), NID_basic_constraints, "critical,CA:TRUE");
        Extend(cert_.get(), cert_.get(), NID_key_usage, "critical,keyCertSign");
        Sign(cert_.get(), key_.get());
    }

    // Writes the CA certificate (PEM) to `file`.
    void WriteCertificate(const std::filesystem::path& file) const {
        WriteFileAtomically(file, Pem(cert_.get()), FileAccess::WORLD_READABLE);
    }

    // A server certificate for 127.0.0.1 signed by this CA, with its key, written under `dir`.
    CertPaths Issue(const std::filesystem::path& dir, const std::string& name) const {
        const PkeyPtr key(EVP_EC_gen("P-256"));
        const X509Ptr cert(X509_new());
        Build(cert.get(), "127.0.0.1", key.get(), cert_.get());
        // Passes the CA as issuer and the new certificate as subject; the constructor passes the
        // CA certificate for both.
        Extend(cert.get(), cert_.get(), NID_basic_constraints, "critical,CA:FALSE");
        Extend(cert.get(), cert_.get(), NID_ext_key_usage, "serverAuth");
        // Clients match an IP address against this extension, so the common name alone would not
        // be enough.
        Extend(cert.get(), cert_.get(), NID_subject_alt_name, "IP:127.0.0.1");
        Sign(cert.get(), key_.get());
        const CertPaths paths{dir / (name + "-cert.pem"), dir / (name + "-key.pem")};
        const BioPtr keyPem(BIO_new(BIO_s_mem()));
        // The null cipher writes the key unencrypted, so a server can load it without a
        // passphrase.
        Require(PEM_write_bio_PrivateKey(keyPem.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) ==
                1);
        WriteFileAtomically(paths.key, Text(keyPem.get()), FileAccess::OWNER_ONLY);
        // The chain a server presents: its own certificate, then the issuer's.
        WriteFileAtomically(paths.cert, Pem(cert.get()) + Pem(cert_.get()), FileAccess::WORLD_READABLE);
        return paths;
    }

  private:
    static void Require(bool ok) {
        if (!ok) throw std::runtime_error("test CA: OpenSSL failed");
    }
    static void Build(X509* cert, const std::string& commonName, EVP_PKEY* key, const X509* issuer) {
        // EVP_EC_gen and X509_new return null on failure; callers pass their results unchecked and
        // rely on this line.
        Require(key != nullptr && cert != nullptr);
        Require(X509_set_version(cert, X509_VERSION_3) == 1);
        // The mask keeps the hash within 31 bits, so the serial is never negative and fits a long
        // of 32 bits.
        Require(ASN1_INTEGER_set(X509_get_serialNumber(cert),
                                 static_cast<long>(std::hash<std::string>{}(commonName)&0x7fffffff)) == 1);
        // Valid from an hour ago until a day from now, so a clock slightly behind still accepts
        // it.
        Require(X509_gmtime_adj(X509_getm_notBefore(cert), -3600) != nullptr);
        Require(X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600) != nullptr);
        Require(X509_set_pubkey(cert, key) == 1);
        // This pointer belongs to the certificate, so adding the entry changes the subject
        // directly and nothing has to be freed.
        X509_NAME* name = X509_get_subject_name(cert);
        Require(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                           reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1,
                                           0) == 1);
        Require(X509_set_issuer_name(cert, issuer != nullptr ? X509_get_subject_name(issuer) : name) == 1);
    }
    static void Extend(X509* cert, X509* issuer, int nid, const char* value) {
        X509V3_CTX context;
        X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
        const X509ExtensionPtr extension(X509V3_EXT_nconf_nid(nullptr, &context, nid, value));
        // X509_add_ext stores a copy, so the handle may free its own extension on return; -1
        // appends at the end.
        Require(extension != nullptr && X509_add_ext(cert, extension.get(), -1) == 1);
    }
    // X509_sign returns the signature's size on success, hence the test for a positive value
    // instead of 1.
    static void Sign(X509* cert, EVP_PKEY* key) { Require(X509_sign(cert, key, EVP_sha256()) > 0); }
    static std::string Text(BIO* bio) {
        char* data = nullptr;
        // The data still belongs to the BIO, so it is copied into a string before the caller frees
        // the BIO.
        const long length = BIO_get_mem_data(bio, &data);
        return std::string(data, static_cast<std::size_t>(length));
    }
    static std::string Pem(X509* cert) {
        const BioPtr bio(BIO_new(BIO_s_mem()));
        Require(PEM_write_bio_X509(bio.get(), cert) == 1);
        return Text(bio.get());
    }

    PkeyPtr key_;
    X509Ptr cert_;
};

}  // namespace kolibri::net::testing
