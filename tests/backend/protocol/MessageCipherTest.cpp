// The protocol's cipher layer: ASCII, AES-128-CBC and Base64 in order, and the failures of the reverse
// direction.
#include <gtest/gtest.h>

#include "backend/protocol/MessageCipher.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Hex.h"
#include "platform/crypto/Random.h"

namespace Vantor {
namespace {

using kolibri::crypto::AesIv;
using kolibri::crypto::AesKey;

class MessageCipherTest : public ::testing::Test {
  protected:
    AesKey key = AesKey::FromBytes(kolibri::crypto::RandomBytes(16)).value();
    AesIv iv = AesIv::FromBytes(kolibri::crypto::RandomBytes(16)).value();
    MessageCipher cipher{key, iv};
};

// Known answers made by an independent tool, so that a fault shared by the client and the development backend
// (which use this same class) cannot hide in a round trip. Produced with OpenSSL's command line:
//   printf '%s' '<text>' | openssl enc -aes-128-cbc -K <key as hex> -iv <IV as hex> | base64 -w0
// openssl enc pads with PKCS#7 by default.
struct KnownAnswer {
    const char* keyHex;
    const char* ivHex;
    const char* text;
    const char* base64;
};

TEST(MessageCipherKnownAnswerTest, MatchesOpenSslsCommandLineInBothDirections) {
    const KnownAnswer answers[] = {
        // Key "0123456789abcdef", IV "fedcba9876543210": printable keys as a deployment file holds them.
        {"30313233343536373839616263646566", "66656463626139383736353433323130",
         R"({"call":"a1", "email":"jo@x.com"})",
         "U5b9G/rh2KF68n38VmodQ47A54YUgi2OrT9ccFE9SeWfqmfaOnbJJipMrIizWArW"},
        // Binary key and IV, as only the hex form of the settings can give them.
        {"000102030405060708090a0b0c0d0e0f", "f0e0d0c0b0a090807060504030201000",
         R"({"success":"yes","mantain":"no","update":"no","info":"","download":"","ad_enabled":"yes",)"
         R"("frequency":5,"elapse":30})",
         "Aj3r/+hEEI4HxixLhrVZfA5B5QR4S1IPHBpY5Sty25/"
         "iDe4rIC8N1rVXgmCCT082a5M1xP658jxXr+JCXax9cEsdxRRlk9xiiT5e2"
         "U4EP2PFeF86tQeuyR0dW7tU/u2xf2k4cmcWXjKaeWOJ+gixViZJML2nxn5sqFG+K8XpmFU="},
    };
    for (const KnownAnswer& answer : answers) {
        const MessageCipher cipher(
            AesKey::FromBytes(kolibri::crypto::HexDecode(answer.keyHex).value()).value(),
            AesIv::FromBytes(kolibri::crypto::HexDecode(answer.ivHex).value()).value());
        EXPECT_EQ(cipher.Encrypt(answer.text), answer.base64) << answer.text;
        EXPECT_EQ(cipher.Decrypt(answer.base64), answer.text) << answer.text;
    }
}

TEST_F(MessageCipherTest, EncryptsTheAsciiTextWithAesAndWritesBase64) {
    const std::string text = R"({"sus":0, "ad":"admob"})";
    const std::string base64 = cipher.Encrypt(text);
    EXPECT_EQ(kolibri::crypto::Aes128Cbc(key, iv).Decrypt(kolibri::crypto::Base64Decode(base64).value()),
              text);
    EXPECT_EQ(cipher.Decrypt(base64), text);
}

TEST_F(MessageCipherTest, SendsCharactersOutsideAsciiAsQuestionMarks) {
    EXPECT_EQ(cipher.Decrypt(cipher.Encrypt("caf\xc3\xa9!")), "caf?!");
}

TEST_F(MessageCipherTest, ReadsBytesAboveSevenBitsAsQuestionMarks) {
    const std::string base64 =
        kolibri::crypto::Base64Encode(kolibri::crypto::Aes128Cbc(key, iv).Encrypt("ok\xc3\xa9"));
    EXPECT_EQ(cipher.Decrypt(base64), "ok??");
}

TEST_F(MessageCipherTest, RejectsBodiesThatAreNotBase64OrDoNotDecrypt) {
    const std::string good = cipher.Encrypt(R"({"success":"yes"})");
    EXPECT_EQ(cipher.Decrypt("<html>Bad gateway</html>"), std::nullopt);
    EXPECT_EQ(cipher.Decrypt(""), std::nullopt);
    EXPECT_EQ(cipher.Decrypt(kolibri::crypto::Base64Encode("not a block")), std::nullopt);
    std::string tampered = kolibri::crypto::Base64Decode(good).value();
    tampered[tampered.size() - 17] ^= 0x40;  // breaks the padding of the last block
    EXPECT_EQ(cipher.Decrypt(kolibri::crypto::Base64Encode(tampered)), std::nullopt);
}

}  // namespace
}  // namespace Vantor
