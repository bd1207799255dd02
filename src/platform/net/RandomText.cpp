// Draws bytes with RAND_bytes and maps them to an alphabet by rejection sampling,
// so that no character is more likely than another.
#include "platform/net/RandomText.h"

#include <array>
#include <limits>
#include <stdexcept>
#include <string_view>

#include <openssl/crypto.h>
#include <openssl/rand.h>

namespace kolibri::net {
namespace {

constexpr std::string_view ALPHANUMERIC = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view HEX_DIGITS = "0123456789abcdef";

std::string RandomFromAlphabet(std::size_t length, std::string_view alphabet) {
  // Bytes at or above the largest multiple of the alphabet size would favour its first letters.
  const std::size_t byteValues = std::numeric_limits<unsigned char>::max() + 1;
  const std::size_t acceptBelow = byteValues - byteValues % alphabet.size();
  std::string text;
  text.reserve(length);
  std::array<unsigned char, 64> bytes{};
  while (text.size() < length) {
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
      throw std::runtime_error("the random number generator failed");
    }
    for (const unsigned char byte : bytes) {
      if (byte < acceptBelow && text.size() < length) {
        text.push_back(alphabet[byte % alphabet.size()]);
      }
    }
  }
  OPENSSL_cleanse(bytes.data(), bytes.size());
  return text;
}

}  // namespace

std::string RandomAlphanumeric(std::size_t length) { return RandomFromAlphabet(length, ALPHANUMERIC); }

std::string RandomHex(std::size_t length) { return RandomFromAlphabet(length, HEX_DIGITS); }

}  // namespace kolibri::net
