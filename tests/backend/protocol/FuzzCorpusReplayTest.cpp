// Replays every seed of the fuzz corpus through the fuzz target bodies, so that the invariants the fuzzers
// check also hold in the ordinary (and sanitizer) test builds under any compiler.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/DevBackendFuzzTarget.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/SceneLoaderFuzzTarget.h"

namespace kolibri::fuzz {
namespace {

// Feeds stored inputs to the fuzz targets as ordinary tests, then checks that selected seeds reach
// the code they were made for. The corpus is found relative to this source file: three parent
// steps lead from its path to the tests folder, so moving the file breaks the lookup. The
// parameterized test runs every file of a target's folder through that target, while the two seed
// tests unpack the byte layout themselves and must change together with it.
const std::filesystem::path CORPUS_DIR =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "fuzz" / "corpus";

// Reads byte for byte in binary mode. A file that cannot be opened yields an empty vector, not an
// error.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The folder name doubles as the test name, so it may hold only letters, digits and underscores.
// The entry returns false when an invariant is broken.
struct Target {
    const char* corpus;
    bool (*entry)(const std::uint8_t*, std::size_t);
};

// GoogleTest finds this by argument type and prints the folder name instead of the raw bytes of
// the struct.
void PrintTo(const Target& target, std::ostream* os) {
    *os << target.corpus;
}

class FuzzCorpusReplayTest : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzCorpusReplayTest, EverySeedKeepsTheTargetsInvariants) {
    const std::filesystem::path dir = CORPUS_DIR / GetParam().corpus;
    // Checked first because directory_iterator throws on a missing folder.
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    // Without this flag, an empty folder would pass with nothing tested.
    bool any = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::vector<std::uint8_t> bytes = ReadBytes(entry.path());
        EXPECT_TRUE(GetParam().entry(bytes.data(), bytes.size())) << entry.path();
        any = true;
    }
    EXPECT_TRUE(any) << "empty corpus " << dir;
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FuzzCorpusReplayTest,
    ::testing::Values(Target{"param_parser", &FuzzParamParser}, Target{"decrypt", &FuzzDecrypt},
                      Target{"reply_decoding", &FuzzReplyDecoding}, Target{"scene_loader", &FuzzSceneLoader},
                      Target{"dev_backend_requests", &FuzzDevBackendRequests}),
    [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.corpus); });

// Seeds that start from admitted requests: the fuzzer must reach past the secret and the cipher.
TEST(FuzzCorpusSeedTest, BackendSeedsReachTheApisWithTheirSecretsAndCipher) {
    std::size_t answered = 0;
    for (const char* seed : {"game_info", "ssv_req_then_ssv_add", "ad_req_info"}) {
        const std::vector<std::uint8_t> bytes = ReadBytes(CORPUS_DIR / "dev_backend_requests" / seed);
        // Guards the lines below: bytes[0] needs one byte, and size() - 1 would wrap around on an
        // empty seed.
        ASSERT_FALSE(bytes.empty()) << seed;
        // The first byte is an argument and the rest is the connection's text. Adding 1 maps 0 to
        // 1 and 255 to 256, so the argument is never zero.
        const ConnectionRun run =
            RunConnection(AsText(bytes.data() + 1, bytes.size() - 1), static_cast<std::size_t>(bytes[0]) + 1);
        for (const int status : run.statuses) {
            EXPECT_EQ(status, 200) << seed;
            ++answered;
        }
    }
    // Counts replies, not seeds, so a run that returned no status cannot pass unnoticed.
    EXPECT_EQ(answered, 4u);
}

TEST(FuzzCorpusSeedTest, ValidDecryptSeedsReallyDecrypt) {
    for (const auto& entry : std::filesystem::directory_iterator(CORPUS_DIR / "decrypt")) {
        // rfind() with position 0 can match only at the start, which makes this a prefix test.
        if (entry.path().filename().string().rfind("valid_", 0) != 0) {
            continue;
        }
        const std::vector<std::uint8_t> bytes = ReadBytes(entry.path());
        // Bytes 0 to 15 are the key, 16 to 31 the IV, byte 32 the mode, and the message starts at
        // 33, so at least 34 bytes are needed.
        ASSERT_GT(bytes.size(), 33u);
        const std::string_view text = AsText(bytes.data(), bytes.size());
        const auto key = crypto::AesKey::FromBytes(text.substr(0, 16)).value();
        const auto iv = crypto::AesIv::FromBytes(text.substr(16, 16)).value();
        // Only the lowest bit counts: 1 or 3 selects Base64 through MessageCipher, 0 or 2 raw
        // bytes.
        const bool base64 = (bytes[32] & 1) != 0;
        const std::optional<std::string> plain = base64
                                                     ? Vantor::MessageCipher(key, iv).Decrypt(text.substr(33))
                                                     : crypto::Decrypt(text.substr(33), key, iv);
        EXPECT_TRUE(plain.has_value()) << entry.path();
    }
}

}  // namespace
}  // namespace kolibri::fuzz
