// Self-signed certificate generation. Every OpenSSL object is held by a unique_ptr with its free function.
#include "DevCertificate.h"

#include "OwnerOnlyFile.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace kolibri::devbackend {
namespace {

// Builds a self-signed certificate for the loopback addresses and returns it with its private key
// as PEM text. The key is made first, the certificate is then filled in field by field, and
// signing comes last because the signature covers the fields as they stand at that moment. A
// failing step throws, and the owning pointers release whatever was already made. Nothing is kept
// between calls; the file-writing entry point only adds storage on top of the generator.
template <typename T, void (*Free)(T*)>
struct OpenSslDeleter {
  void operator()(T* object) const { Free(object); }
};

using PrivateKey = std::unique_ptr<EVP_PKEY, OpenSslDeleter<EVP_PKEY, EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, OpenSslDeleter<X509, X509_free>>;
using Extension = std::unique_ptr<X509_EXTENSION, OpenSslDeleter<X509_EXTENSION, X509_EXTENSION_free>>;
using MemoryBio = std::unique_ptr<BIO, OpenSslDeleter<BIO, BIO_free_all>>;
using BigNumber = std::unique_ptr<BIGNUM, OpenSslDeleter<BIGNUM, BN_free>>;

constexpr const char* CURVE = "P-256";
constexpr const char* COMMON_NAME = "Kolibri development backend";
constexpr const char* ALT_NAMES = "IP:127.0.0.1,DNS:localhost";
// A 63-bit value fits in eight bytes with the sign bit clear, so the serial is never encoded as a
// negative number.
constexpr int SERIAL_BITS = 63;
constexpr long SECONDS_PER_DAY = 24L * 60 * 60;

void Check(bool ok, const char* step) {
  if (!ok) {
    throw std::runtime_error(std::string("certificate generation failed at ") + step);
  }
}

// The certificate is passed as both issuer and subject because it signs itself. Its public key
// must already be set, since the "hash" key identifier is computed from it.
void AddExtension(X509* certificate, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  const Extension extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
  // X509_add_ext stores a copy, so the local extension is still freed on return; -1 appends it
  // after those already present.
  Check(extension != nullptr && X509_add_ext(certificate, extension.get(), -1) == 1, "extension");
}

void SetRandomSerial(X509* certificate) {
  const BigNumber serial(BN_new());
  Check(serial && BN_rand(serial.get(), SERIAL_BITS, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1, "serial");
  Check(BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(certificate)) != nullptr, "serial");
}

template <typename Write>
std::string ToPem(Write write) {
  const MemoryBio bio(BIO_new(BIO_s_mem()));
  Check(bio != nullptr && write(bio.get()) == 1, "PEM");
  char* data = nullptr;
  const long length = BIO_get_mem_data(bio.get(), &data);
  // The data belongs to the BIO, so it is copied into the string before the BIO is freed.
  return {data, static_cast<std::size_t>(length)};
}

}  // namespace

PemCertificate GenerateLoopbackCertificate(int validDays) {
  const PrivateKey key(EVP_EC_gen(CURVE));
  Check(key != nullptr, "key");
  const Certificate certificate(X509_new());
  Check(certificate != nullptr, "X509_new");
  Check(X509_set_version(certificate.get(), 2) == 1, "version");  // X.509 v3
  SetRandomSerial(certificate.get());
  Check(X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0) != nullptr, "validity");
  // For 365 days the offset is 365 * 86400 = 31536000 seconds from now.
  Check(X509_gmtime_adj(X509_getm_notAfter(certificate.get()), validDays * SECONDS_PER_DAY) != nullptr, "validity");
  Check(X509_set_pubkey(certificate.get(), key.get()) == 1, "public key");
  // This pointer refers to the name inside the certificate: it must not be freed, and the entry
  // added below changes the subject in place.
  X509_NAME* name = X509_get_subject_name(certificate.get());
  Check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(COMMON_NAME), -1,
                                   -1, 0) == 1,
        "subject");
  Check(X509_set_issuer_name(certificate.get(), name) == 1, "issuer");
  AddExtension(certificate.get(), NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(certificate.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
  AddExtension(certificate.get(), NID_ext_key_usage, "serverAuth");
  AddExtension(certificate.get(), NID_subject_key_identifier, "hash");
  AddExtension(certificate.get(), NID_subject_alt_name, ALT_NAMES);
  Check(X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0, "sign");

  return {ToPem([&](BIO* bio) { return PEM_write_bio_X509(bio, certificate.get()); }),
          ToPem([&](BIO* bio) {
            // With no cipher or passphrase given, the key is written unencrypted, so the returned
            // text is itself a secret.
            return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
          })};
}

void WriteLoopbackCertificate(const std::filesystem::path& certificateFile, const std::filesystem::path& keyFile,
                              int validDays) {
  const PemCertificate pem = GenerateLoopbackCertificate(validDays);
  // The key goes first: if writing it throws, the certificate file is left untouched.
  WriteOwnerOnlyFile(keyFile, pem.privateKeyPem);
  WriteFileAtomically(certificateFile, pem.certificatePem);
}

}  // namespace kolibri::devbackend
