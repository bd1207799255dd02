// The secrets file: generated once with owner-only permissions, read back unchanged, refused when malformed.
#include "BackendSecrets.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cctype>

namespace kolibri::devbackend {
namespace {

TEST(BackendSecretsTest, GeneratesOnceReadableByTheOwnerOnlyAndReadsBackTheSameValues) {
  const testing::TempDir dir;
  const std::filesystem::path file = dir / "secrets.json";
  const BackendSecrets created = LoadOrCreateBackendSecrets(file, 14);
  EXPECT_EQ(created.secret.size(), 14u);
  const auto perms = std::filesystem::status(file).permissions();
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);

  const BackendSecrets loaded = LoadOrCreateBackendSecrets(file, 14);
  EXPECT_EQ(loaded.secret, created.secret);
  EXPECT_EQ(loaded.key.bytes, created.key.bytes);
  EXPECT_EQ(loaded.iv.bytes, created.iv.bytes);
  EXPECT_NE(created.key.bytes, created.iv.bytes);
}

TEST(BackendSecretsTest, RefusesMalformedFiles) {
  const std::string key(32, 'a');
  const char* const secretFields[] = {R"("secret": "")", R"("secret": "has space")", R"("secret": 5)"};
  for (const char* secret : secretFields) {
    const std::string json = std::string("{") + secret + R"(, "key": ")" + key + R"(", "iv": ")" + key + R"("})";
    EXPECT_THROW((void)ParseBackendSecrets(json), SecretsError) << json;
  }
  EXPECT_THROW((void)ParseBackendSecrets(R"({"secret": "abc", "key": "00", "iv": ")" + key + R"("})"), SecretsError);
  EXPECT_THROW((void)ParseBackendSecrets(R"({"secret": "abc", "key": ")" + key + R"("})"), SecretsError);
  EXPECT_THROW((void)ParseBackendSecrets(R"({"secret": "abc", "key": ")" + std::string(32, 'g') + R"(", "iv": ")" +
                                         key + R"("})"),
               SecretsError);
  EXPECT_NO_THROW((void)ParseBackendSecrets(R"({"secret": "abc", "key": ")" + key + R"(", "iv": ")" + key + R"("})"));
}

}  // namespace
}  // namespace kolibri::devbackend
