// Builds the certificate with OpenSSL: random serial, SANs for each IP and DNS name, and the
// CA flag so that the same certificate can serve as the client's trust anchor.
#include "platform/net/SelfSignedCert.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <array>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "platform/net/AtomicFileWriter.h"
#include "platform/net/ConfidentialText.h"
#include "platform/net/OpenSslHandles.h"

namespace kolibri::net {
namespace {

// A random value of up to 128 bits takes at most 17 bytes in DER, one of them a leading zero when
// the top bit is set, which stays under the 20 bytes that X.509 allows a serial.
constexpr int SERIAL_BITS = 128;
constexpr long SECONDS_PER_DAY = 24L * 60L * 60L;
// Accept a client clock that is a little behind.
constexpr long BACKDATE_SECONDS = 60L * 60L;

// Reports the oldest queued OpenSSL error, usually the root cause, and drops the rest so that they
// cannot be blamed on a later failure.
[[noreturn]] void ThrowOpenSsl(const std::string& what) {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    std::array<char, 256> text{};
    ERR_error_string_n(code, text.data(), text.size());
    throw std::runtime_error("self-signed certificate: " + what + " (" + text.data() + ")");
}

// Reads OpenSSL's error queue on failure, so it has to follow the checked call directly, with no
// other OpenSSL call in between.
void Require(bool ok, const std::string& what) {
    if (!ok) {
        ThrowOpenSsl(what);
    }
}

std::string SubjectAltNames(const SelfSignedCertOptions& options) {
    std::string names;
    const auto add = [&names](const std::string& kind, const std::string& value) {
        names += (names.empty() ? "" : ",") + kind + ":" + value;
    };
    for (const std::string& ip : options.ipAddresses) {
        add("IP", ip);
    }
    for (const std::string& dns : options.dnsNames) {
        add("DNS", dns);
    }
    return names;
}

// The certificate is passed as both issuer and subject because it signs itself. The "hash" value
// is computed from the subject's public key, so the key must be set before this is called.
// X509_add_ext stores a copy, which is why the local handle still frees its own.
void AddExtension(X509* cert, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    const X509ExtensionPtr extension(X509V3_EXT_nconf_nid(nullptr, &context, nid, value.c_str()));
    Require(extension != nullptr, "cannot build extension " + value);
    Require(X509_add_ext(cert, extension.get(), -1) == 1, "cannot add extension " + value);
}

void SetRandomSerial(X509* cert) {
    const BignumPtr serial(BN_new());
    Require(serial && BN_rand(serial.get(), SERIAL_BITS, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1,
            "cannot draw a serial number");
    // Writes into the serial number the certificate already holds, so no ownership changes hands
    // here.
    Require(BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(cert)) != nullptr,
            "cannot set the serial number");
}

// The name pointer belongs to the certificate and must not be freed. The issuer is copied from it,
// so the common name has to be added first or the two would differ and the certificate would no
// longer be self-issued. OpenSSL refuses a common name longer than 64 characters.
void SetSubjectAndIssuer(X509* cert, const std::string& commonName) {
    X509_NAME* name = X509_get_subject_name(cert);
    Require(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                       reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1,
                                       0) == 1,
            "cannot set the subject");
    Require(X509_set_issuer_name(cert, name) == 1, "cannot set the issuer");
}

std::string ToPem(const BIO_METHOD* memory, const std::function<int(BIO*)>& write) {
    const BioPtr bio(BIO_new(memory));
    Require(bio && write(bio.get()) == 1, "cannot encode PEM");
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    // The data pointer refers to the BIO's own buffer, which goes away with it on return, so the
    // text is copied out by length.
    return std::string(data, static_cast<std::size_t>(length));
}

}  // namespace

struct SelfSignedCert::Keys {
    X509Ptr cert;
    PkeyPtr key;
};

SelfSignedCert::SelfSignedCert(std::unique_ptr<Keys> keys) : keys_(std::move(keys)) {}
// The moves and the destructor are defaulted here, where Keys is complete, because unique_ptr
// needs the full type to delete it. A moved-from object holds null keys, and CertificatePem and
// WritePem must not be called on it.
SelfSignedCert::SelfSignedCert(SelfSignedCert&&) noexcept = default;
SelfSignedCert& SelfSignedCert::operator=(SelfSignedCert&&) noexcept = default;
SelfSignedCert::~SelfSignedCert() = default;

// Any failed step throws, and the handles free what was built so far. The public key goes in
// before the extensions, and the signature comes last because it covers all the other fields.
SelfSignedCert SelfSignedCert::Generate(const SelfSignedCertOptions& options) {
    // With both lists empty, the choice of common name below would call front() on an empty
    // vector.
    if (options.ipAddresses.empty() && options.dnsNames.empty()) {
        throw std::runtime_error("self-signed certificate: needs at least one IP address or DNS name");
    }
    PkeyPtr key(EVP_EC_gen("P-256"));
    Require(key != nullptr, "cannot generate the key");
    X509Ptr cert(X509_new());
    Require(cert != nullptr, "cannot allocate the certificate");
    X509* x = cert.get();
    Require(X509_set_version(x, X509_VERSION_3) == 1, "cannot set the version");
    SetRandomSerial(x);
    Require(X509_gmtime_adj(X509_getm_notBefore(x), -BACKDATE_SECONDS) != nullptr,
            "cannot set the start date");
    // Counted from now, not from the backdated start: the default 3650 days add 315,360,000
    // seconds.
    Require(X509_gmtime_adj(X509_getm_notAfter(x), options.validDays * SECONDS_PER_DAY) != nullptr,
            "cannot set the end date");
    Require(X509_set_pubkey(x, key.get()) == 1, "cannot set the public key");
    SetSubjectAndIssuer(x,
                        options.ipAddresses.empty() ? options.dnsNames.front() : options.ipAddresses.front());
    // A path length of 0 lets the certificate act as a trust anchor but allows no intermediate CA
    // beneath it.
    AddExtension(x, NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
    AddExtension(x, NID_key_usage, "critical,digitalSignature,keyCertSign");
    AddExtension(x, NID_ext_key_usage, "serverAuth");
    AddExtension(x, NID_subject_key_identifier, "hash");
    AddExtension(x, NID_subject_alt_name, SubjectAltNames(options));
    // X509_sign returns the signature's size in bytes, not 1, hence the comparison with zero.
    Require(X509_sign(x, key.get(), EVP_sha256()) > 0, "cannot sign the certificate");
    return SelfSignedCert(std::make_unique<Keys>(Keys{std::move(cert), std::move(key)}));
}

std::string SelfSignedCert::CertificatePem() const {
    return ToPem(BIO_s_mem(), [this](BIO* bio) { return PEM_write_bio_X509(bio, keys_->cert.get()); });
}

void SelfSignedCert::WritePem(const std::filesystem::path& certFile,
                              const std::filesystem::path& keyFile) const {
    // The secure-memory BIO and ConfidentialText wipe the key's PEM text once written.
    const ConfidentialText keyPem(ToPem(BIO_s_secmem(), [this](BIO* bio) {
        // The null cipher leaves the key's PEM unencrypted, so the file's owner-only mode is what
        // restricts access to it.
        return PEM_write_bio_PrivateKey(bio, keys_->key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    }));
    // The files are written one after the other, not as a pair: if the certificate fails, the new
    // key is already in place.
    WriteFileAtomically(keyFile, keyPem.Reveal(), FileAccess::OWNER_ONLY);
    WriteFileAtomically(certFile, CertificatePem(), FileAccess::WORLD_READABLE);
}

}  // namespace kolibri::net
