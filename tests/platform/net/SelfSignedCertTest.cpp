// SelfSignedCert: what the certificate names, that it matches its key, and file modes.
#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <filesystem>
#include <fstream>

#include "platform/net/OpenSslHandles.h"
#include "platform/net/SelfSignedCert.h"
#include "support/TempDir.h"

namespace kolibri::net {
namespace {

namespace fs = std::filesystem;

// Generates certificates with SelfSignedCert and reads them back through OpenSSL, either from the
// PEM files that WritePem leaves in a temporary directory or straight from the PEM text. The
// readers give an empty handle when a file cannot be opened or parsed, so a test must assert the
// handle before it passes the raw pointer to an X509 check. File modes and leftover files are
// checked on the same directory.
X509Ptr ReadCert(const fs::path& file) {
    const BioPtr bio(BIO_new_file(file.c_str(), "r"));
    return X509Ptr(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

// With both the callback and its argument null, OpenSSL would ask for a passphrase on the terminal
// if the key were encrypted, so this suits plain keys.
PkeyPtr ReadKey(const fs::path& file) {
    const BioPtr bio(BIO_new_file(file.c_str(), "r"));
    return PkeyPtr(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

fs::perms PermissionsOf(const fs::path& file) {
    return fs::status(file).permissions() & fs::perms::mask;
}

TEST(SelfSignedCertTest, NamesLoopbackAndLocalhostAndMatchesItsKey) {
    test::TempDir dir;
    SelfSignedCert::Generate().WritePem(dir / "cert.pem", dir / "key.pem");

    const X509Ptr cert = ReadCert(dir / "cert.pem");
    const PkeyPtr key = ReadKey(dir / "key.pem");
    ASSERT_TRUE(cert && key);
    // This compares the certificate's public key with the key file; the next check verifies the
    // signature with that key. A certificate signed by some other key would pass the first and
    // fail the second.
    EXPECT_EQ(X509_check_private_key(cert.get(), key.get()), 1);
    EXPECT_EQ(X509_verify(cert.get(), key.get()), 1) << "not self-signed";
    EXPECT_EQ(X509_check_ip_asc(cert.get(), "127.0.0.1", 0), 1);
    EXPECT_EQ(X509_check_host(cert.get(), "localhost", 0, 0, nullptr), 1);
    // Addresses match exactly, so another loopback address is a mismatch. The checks return 0 for
    // a mismatch and a negative value for an error, so comparing with 0 keeps the two apart.
    EXPECT_EQ(X509_check_ip_asc(cert.get(), "127.0.0.2", 0), 0);
    EXPECT_EQ(X509_check_host(cert.get(), "example.com", 0, 0, nullptr), 0);
}

TEST(SelfSignedCertTest, NamesExactlyTheGivenAddresses) {
    const SelfSignedCert generated =
        SelfSignedCert::Generate(SelfSignedCertOptions{{"10.1.2.3"}, {"dev.test"}, 1});
    const std::string pem = generated.CertificatePem();
    // The memory BIO reads the string in place without copying it, so pem has to outlive bio.
    const BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    const X509Ptr cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
    ASSERT_TRUE(cert);

    EXPECT_EQ(X509_check_ip_asc(cert.get(), "10.1.2.3", 0), 1);
    EXPECT_EQ(X509_check_host(cert.get(), "dev.test", 0, 0, nullptr), 1);
    EXPECT_EQ(X509_check_ip_asc(cert.get(), "127.0.0.1", 0), 0);
    EXPECT_NE(pem, SelfSignedCert::Generate().CertificatePem());
}

TEST(SelfSignedCertTest, KeyFileIsOwnerOnlyEvenWhenItExistedWithWiderPermissions) {
    test::TempDir dir;
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // mode is widened to 0644.
    std::ofstream(dir / "key.pem") << "old";
    fs::permissions(dir / "key.pem", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                         fs::perms::others_read);

    SelfSignedCert::Generate().WritePem(dir / "cert.pem", dir / "key.pem");

    EXPECT_EQ(PermissionsOf(dir / "key.pem"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(PermissionsOf(dir / "cert.pem"), fs::perms::owner_read | fs::perms::owner_write |
                                                   fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(ReadKey(dir / "key.pem"));
    // The two entries are the certificate and the key.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2)
        << "temporary file left";
}

TEST(SelfSignedCertTest, RefusesACertificateWithoutAnyName) {
    // Address and host lists are both empty, while the last option keeps the value that works in
    // the test above, so the missing names are what is refused.
    EXPECT_THROW(SelfSignedCert::Generate(SelfSignedCertOptions{{}, {}, 1}), std::runtime_error);
}

}  // namespace
}  // namespace kolibri::net
