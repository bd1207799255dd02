// The cipher layer of the backend protocol, the same in both directions: text as 7-bit ASCII, AES-128-CBC
// with PKCS#7, standard Base64. Client and development backend share it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/Aes128Cbc.h"

namespace Vantor {

class MessageCipher {
  public:
    MessageCipher(const kolibri::crypto::AesKey& key, const kolibri::crypto::AesIv& iv);

    // UTF-8 text (characters outside ASCII become '?') to the Base64 of its ciphertext.
    [[nodiscard]] std::string Encrypt(std::string_view text) const;

    // Base64 ciphertext to text (bytes above 127 become '?'); empty optional when the text is not strict
    // Base64 or does not decrypt with valid padding.
    [[nodiscard]] std::optional<std::string> Decrypt(std::string_view base64) const;

  private:
    kolibri::crypto::Aes128Cbc cipher;
};

}  // namespace Vantor
