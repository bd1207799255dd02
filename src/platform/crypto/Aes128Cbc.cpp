// AES-128-CBC through EVP. The context is owned by a unique_ptr so that every exit path frees it.
#include "platform/crypto/Aes128Cbc.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace kolibri::crypto {
namespace {

// Lets unique_ptr release the context through EVP's own function, which also frees what the
// context holds internally.
struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// EVP takes int lengths; feeding large inputs in slices keeps every length in range.
constexpr std::size_t SLICE_BYTES = std::size_t{1} << 30;

enum class Direction { Encrypt, Decrypt };

// Returns null when allocation or initialisation fails; a context that was allocated but not
// initialised is freed on the way out.
CipherContext NewContext(Direction direction, const AesKey& key, const AesIv& iv) {
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx) {
        return nullptr;
    }
    const int encrypt = direction == Direction::Encrypt ? 1 : 0;
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.bytes.data(), iv.bytes.data(),
                          encrypt) != 1) {
        return nullptr;
    }
    return ctx;  // PKCS#7 padding is EVP's default.
}

// Runs the whole input through the context; empty optional when EVP rejects it (for decryption: bad padding).
std::optional<std::string> RunCipher(EVP_CIPHER_CTX* ctx, std::string_view input) {
    // One spare block covers the padding: 5 bytes encrypt to 16 and 16 bytes encrypt to 32, while
    // the buffer holds 21 and 32.
    std::string out(input.size() + AES_BLOCK_BYTES, '\0');
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    std::size_t written = 0;
    // Empty input skips the loop; when encrypting, the final call below then still emits one full
    // block of padding.
    for (std::size_t offset = 0; offset < input.size(); offset += SLICE_BYTES) {
        const std::size_t slice = std::min(SLICE_BYTES, input.size() - offset);
        int sliceOut = 0;
        if (EVP_CipherUpdate(ctx, outBytes + written, &sliceOut,
                             reinterpret_cast<const unsigned char*>(input.data()) + offset,
                             static_cast<int>(slice)) != 1) {
            return std::nullopt;
        }
        // Advance by what EVP wrote, not by the slice size: it holds back an incomplete block, and
        // when decrypting with padding also the last full one, until more input or the final call
        // arrives.
        written += static_cast<std::size_t>(sliceOut);
    }
    int finalOut = 0;
    // Encrypting, this writes the padded last block. Decrypting, it checks the padding and
    // releases the held block, so a failure here discards all the text decrypted so far.
    if (EVP_CipherFinal_ex(ctx, outBytes + written, &finalOut) != 1) {
        return std::nullopt;
    }
    written += static_cast<std::size_t>(finalOut);
    // Cuts off the unused tail, which would otherwise reach the caller as zero bytes.
    out.resize(written);
    return out;
}

// Works for any type with a fixed-size `bytes` array. The length must match exactly; short input
// is not zero-filled and long input is not truncated.
template <typename Bytes>
std::optional<Bytes> FixedBytesFrom(std::string_view raw) {
    Bytes result;
    if (raw.size() != result.bytes.size()) {
        return std::nullopt;
    }
    std::memcpy(result.bytes.data(), raw.data(), raw.size());
    return result;
}

}  // namespace

std::optional<AesKey> AesKey::FromBytes(std::string_view raw) {
    return FixedBytesFrom<AesKey>(raw);
}

std::optional<AesIv> AesIv::FromBytes(std::string_view raw) {
    return FixedBytesFrom<AesIv>(raw);
}

Aes128Cbc::Aes128Cbc(const AesKey& key, const AesIv& iv) : key(key), iv(iv) {}

std::string Aes128Cbc::Encrypt(std::string_view plain) const {
    const CipherContext ctx = NewContext(Direction::Encrypt, key, iv);
    std::optional<std::string> cipher = ctx ? RunCipher(ctx.get(), plain) : std::nullopt;
    if (!cipher) {
        // Encryption has no input-dependent failure; only an exhausted allocator gets here.
        throw std::runtime_error("AES-128-CBC encryption failed");
    }
    // The explicit move is needed because returning a dereferenced optional would copy the string.
    return std::move(*cipher);
}

std::optional<std::string> Aes128Cbc::Decrypt(std::string_view cipher) const {
    // Padding makes even an empty plaintext 16 bytes long, so lengths such as 0, 15 or 17 cannot
    // come from Encrypt and are refused before a context is built.
    if (cipher.empty() || cipher.size() % AES_BLOCK_BYTES != 0) {
        return std::nullopt;
    }
    const CipherContext ctx = NewContext(Direction::Decrypt, key, iv);
    // Unlike Encrypt, a context failure does not throw here; the caller sees the same empty
    // optional as for bad padding.
    if (!ctx) {
        return std::nullopt;
    }
    return RunCipher(ctx.get(), cipher);
}

std::string Encrypt(std::string_view plain, const AesKey& key, const AesIv& iv) {
    return Aes128Cbc(key, iv).Encrypt(plain);
}

std::optional<std::string> Decrypt(std::string_view cipher, const AesKey& key, const AesIv& iv) {
    return Aes128Cbc(key, iv).Decrypt(cipher);
}

}  // namespace kolibri::crypto
