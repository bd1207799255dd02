// ASCII, AES and Base64 composed in the protocol's order.
#include "backend/protocol/MessageCipher.h"

#include "backend/protocol/AsciiText.h"
#include "platform/crypto/Base64.h"

namespace Vantor {

MessageCipher::MessageCipher(const kolibri::crypto::AesKey& key, const kolibri::crypto::AesIv& iv)
    : cipher(key, iv) {}

// The reduction to ASCII comes before encryption, so a character replaced by '?' cannot be
// recovered by Decrypt.
std::string MessageCipher::Encrypt(std::string_view text) const {
    return kolibri::crypto::Base64Encode(cipher.Encrypt(TextToAscii(text)));
}

std::optional<std::string> MessageCipher::Decrypt(std::string_view base64) const {
    const std::optional<std::string> bytes = kolibri::crypto::Base64Decode(base64);
    // Bad Base64 and a failed decryption both return the same empty optional, so a caller cannot
    // tell them apart.
    if (!bytes) {
        return std::nullopt;
    }
    const std::optional<std::string> plain = cipher.Decrypt(*bytes);
    if (!plain) {
        return std::nullopt;
    }
    return BytesToAscii(*plain);
}

}  // namespace Vantor
