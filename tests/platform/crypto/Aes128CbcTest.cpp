// AES-128-CBC with PKCS#7: the published CBC test vector, padding lengths, and every way decryption must
// fail.
#include <gtest/gtest.h>

#include "platform/crypto/Aes128Cbc.h"
#include "platform/crypto/Hex.h"
#include "platform/crypto/Random.h"

namespace kolibri::crypto {
namespace {

std::string FromHex(std::string_view hex) {
    return HexDecode(hex).value();
}

class Aes128CbcTest : public ::testing::Test {
  protected:
    AesKey key = AesKey::FromBytes(RandomBytes(AES128_KEY_BYTES)).value();
    AesIv iv = AesIv::FromBytes(RandomBytes(AES_BLOCK_BYTES)).value();
};

TEST(Aes128CbcVectorTest, MatchesThePublishedCbcVectorAndAppendsAFullPaddingBlock) {
    // First block of the NIST SP 800-38A CBC-AES128 example.
    const AesKey key = AesKey::FromBytes(FromHex("2b7e151628aed2a6abf7158809cf4f3c")).value();
    const AesIv iv = AesIv::FromBytes(FromHex("000102030405060708090a0b0c0d0e0f")).value();
    const std::string plain = FromHex("6bc1bee22e409f96e93d7e117393172a");

    const std::string cipher = Encrypt(plain, key, iv);

    ASSERT_EQ(cipher.size(), 2 * AES_BLOCK_BYTES);
    EXPECT_EQ(HexEncode(cipher.substr(0, AES_BLOCK_BYTES)), "7649abac8119b246cee98e9b12e9197d");
    EXPECT_EQ(Decrypt(cipher, key, iv), plain);
}

TEST_F(Aes128CbcTest, RoundTripsEveryLengthAroundTheBlockSize) {
    const Aes128Cbc aes(key, iv);
    for (std::size_t length = 0; length <= 3 * AES_BLOCK_BYTES + 1; ++length) {
        const std::string plain = RandomBytes(length);
        const std::string cipher = aes.Encrypt(plain);
        EXPECT_EQ(cipher.size(), (length / AES_BLOCK_BYTES + 1) * AES_BLOCK_BYTES) << length;
        EXPECT_EQ(aes.Decrypt(cipher), plain) << length;
    }
}

TEST_F(Aes128CbcTest, RejectsEmptyAndPartialBlockCiphertext) {
    const std::string cipher = Encrypt("hello", key, iv);
    EXPECT_EQ(Decrypt("", key, iv), std::nullopt);
    EXPECT_EQ(Decrypt(cipher.substr(0, cipher.size() - 1), key, iv), std::nullopt);
    EXPECT_EQ(Decrypt(cipher + "x", key, iv), std::nullopt);
}

TEST_F(Aes128CbcTest, RejectsBadPaddingInTheLastBlock) {
    // A 31-byte message ends in the single padding byte 0x01. Flipping a bit of the next-to-last ciphertext
    // block flips the same bit of the last plaintext block, turning it into 0x03 after two 'b's.
    const std::string plain(AES_BLOCK_BYTES - 1, 'a');
    std::string cipher = Encrypt(plain + std::string(AES_BLOCK_BYTES, 'b'), key, iv);
    cipher[cipher.size() - AES_BLOCK_BYTES - 1] ^= 0x02;
    EXPECT_EQ(Decrypt(cipher, key, iv), std::nullopt);

    const std::string shortCipher = Encrypt(plain, key, iv);
    const AesIv tamperedIv = [&] {
        AesIv changed = iv;
        changed.bytes.back() ^= 0x03;  // last plaintext byte 0x01 becomes 0x02, but the byte before it is 'a'
        return changed;
    }();
    EXPECT_EQ(Decrypt(shortCipher, key, tamperedIv), std::nullopt);
}

TEST_F(Aes128CbcTest, NeverRecoversThePlainTextWithAWrongKey) {
    const std::string plain = R"({"success":"yes","callid":"a1"})";
    const std::string cipher = Encrypt(plain, key, iv);
    int rejected = 0;
    for (int i = 0; i < 32; ++i) {
        const AesKey otherKey = AesKey::FromBytes(RandomBytes(AES128_KEY_BYTES)).value();
        const std::optional<std::string> result = Decrypt(cipher, otherKey, iv);
        EXPECT_NE(result, plain);
        rejected += result ? 0 : 1;
    }
    // A random key passes the padding check with a chance near 1/256 per try.
    EXPECT_GT(rejected, 24);
}

TEST(AesKeyTest, AcceptsOnlyExactlySixteenBytes) {
    EXPECT_FALSE(AesKey::FromBytes(std::string(15, 'k')).has_value());
    EXPECT_FALSE(AesKey::FromBytes(std::string(17, 'k')).has_value());
    EXPECT_FALSE(AesIv::FromBytes("").has_value());
    EXPECT_TRUE(AesIv::FromBytes(std::string(16, '\0')).has_value());
}

}  // namespace
}  // namespace kolibri::crypto
