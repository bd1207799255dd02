// The protocol's cipher layer: ASCII, AES-128-CBC and Base64 in order, and the failures of the reverse
// direction.
#include <gtest/gtest.h>

#include "backend/protocol/MessageCipher.h"
#include "platform/crypto/Base64.h"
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
