// Cipher layer throughput for a typical backend reply (about 300 bytes of JSON): Encrypt, Decrypt and both.
#include <benchmark/benchmark.h>

#include "backend/protocol/MessageCipher.h"
#include "backend/protocol/ReplyDecoder.h"
#include "platform/crypto/Random.h"

namespace {

// An "ssv_add"-sized reply padded with an ad configuration entry, close to 300 bytes.
const std::string TYPICAL_REPLY =
    R"({"success":"yes","message":"","path":"","enabled":true,"frequency":5,"elapse":30,"perDay":10,)"
    R"("ipRating":5,"testMode":false,"units":[{"app":"ca-app-pub-0000000000000000~0000000000","name":"admob",)"
    R"("banner":"banner-unit","interstitial":"interstitial-unit","reward":"reward-unit","rewardID":"",)"
    R"("enabled":true,"percent":100,"testOnly":false}]})";

// Pairs a fresh random key with a fresh random IV, 16 bytes each: the AES-128 key size and the AES
// block size. FromBytes yields a result that has to be unwrapped, and value() relies on these
// lengths being right.
Vantor::MessageCipher RandomCipher() {
    return {kolibri::crypto::AesKey::FromBytes(kolibri::crypto::RandomBytes(16)).value(),
            kolibri::crypto::AesIv::FromBytes(kolibri::crypto::RandomBytes(16)).value()};
}

// Times encryption alone; the cipher is built before the loop, so key generation stays out of the
// figure.
void BM_EncryptReply(benchmark::State& state) {
    const Vantor::MessageCipher cipher = RandomCipher();
    for (auto _ : state) {
        benchmark::DoNotOptimize(cipher.Encrypt(TYPICAL_REPLY));
    }
    // Counts plaintext bytes rather than the length of the encrypted text, so the encrypt, decrypt
    // and combined figures share one basis and can be compared directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TYPICAL_REPLY.size()));
}
BENCHMARK(BM_EncryptReply);

void BM_DecryptReply(benchmark::State& state) {
    const Vantor::MessageCipher cipher = RandomCipher();
    // Encrypted once, outside the timed loop, so that each pass measures decryption of the same
    // body.
    const std::string body = cipher.Encrypt(TYPICAL_REPLY);
    for (auto _ : state) {
        benchmark::DoNotOptimize(cipher.Decrypt(body));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TYPICAL_REPLY.size()));
}
BENCHMARK(BM_DecryptReply);

void BM_EncryptThenDecryptReply(benchmark::State& state) {
    const Vantor::MessageCipher cipher = RandomCipher();
    for (auto _ : state) {
        benchmark::DoNotOptimize(cipher.Decrypt(cipher.Encrypt(TYPICAL_REPLY)));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TYPICAL_REPLY.size()));
    // Reports the exact plaintext length behind the throughput, which changes whenever
    // TYPICAL_REPLY is edited.
    state.counters["reply_bytes"] = static_cast<double>(TYPICAL_REPLY.size());
}
BENCHMARK(BM_EncryptThenDecryptReply);

// The whole receive path of a reply body: Base64, AES, ASCII, JSON, record.
void BM_DecryptAndDecodeAdData(benchmark::State& state) {
    const Vantor::MessageCipher cipher = RandomCipher();
    // The body has to come from the same cipher that decrypts it below, because value() needs a
    // successful decryption.
    const std::string body = cipher.Encrypt(TYPICAL_REPLY);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Vantor::DecodeAdData(Vantor::DecryptReplyBody(body, cipher).value()));
    }
}
BENCHMARK(BM_DecryptAndDecodeAdData);

}  // namespace
