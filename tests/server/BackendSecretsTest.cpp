// The secrets file: generated once with owner-only permissions, read back unchanged, the game's deployment
// settings accepted as is, malformed files refused without showing a value.
#include <gtest/gtest.h>

#include "BackendSecrets.h"
#include "support/TempDir.h"

namespace kolibri::devbackend {
namespace {

TEST(BackendSecretsTest, GeneratesOnceReadableByTheOwnerOnlyAndReadsBackTheSameValues) {
    const test::TempDir dir;
    const std::filesystem::path file = dir / "secrets.json";
    const BackendSecrets created = LoadOrCreateBackendSecrets(file);
    EXPECT_EQ(created.secret.size(), SECRET_LENGTH);
    // The mask keeps only the group and other bits: mode 0600 leaves none, while 0640 would leave
    // group read and fail.
    const auto perms = std::filesystem::status(file).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);

    // The second call finds the file in place and must read it. Generating again would change the
    // secrets at each start and cut off clients set up with the earlier ones.
    const BackendSecrets loaded = LoadOrCreateBackendSecrets(file);
    EXPECT_EQ(loaded.secret, created.secret);
    EXPECT_EQ(loaded.key.bytes, created.key.bytes);
    EXPECT_EQ(loaded.iv.bytes, created.iv.bytes);
    EXPECT_NE(created.key.bytes, created.iv.bytes);
}

TEST(BackendSecretsTest, ReadsTheGamesDeploymentSettingsKeysAsRawBytes) {
    // SERVER_URL and CA_FILE are settings the backend has no field for here, and they must not
    // make the parse fail. KEY and IV are 16 characters each and become 16 bytes unchanged.
    const BackendSecrets secrets = ParseBackendSecrets(R"({"SERVER_URL": "https://127.0.0.1:4443/api/",
      "SECRET": "0123456789abcd", "KEY": "k3y-of-16-chars!", "IV": "iv iv iv iv iv 1", "CA_FILE": "dev-cert.pem"})");
    EXPECT_EQ(secrets.secret, "0123456789abcd");
    EXPECT_EQ(std::string(secrets.key.bytes.begin(), secrets.key.bytes.end()), "k3y-of-16-chars!");
    EXPECT_EQ(std::string(secrets.iv.bytes.begin(), secrets.iv.bytes.end()), "iv iv iv iv iv 1");
}

TEST(BackendSecretsTest, TakesKeyAndIvAsHexForBinaryKeys) {
    // The 32 hex digits of KEY give 16 bytes, two digits to a byte, while the IV beside it is 16
    // raw characters. The form is thus chosen for each value by itself.
    const BackendSecrets secrets = ParseBackendSecrets(
        R"({"SECRET": "0123456789abcd", "KEY": "00ff00ff00ff00ff00ff00ff00ff00ff", "IV": "iv iv iv iv iv 1"})");
    EXPECT_EQ(secrets.key.bytes[0], 0x00);
    EXPECT_EQ(secrets.key.bytes[1], 0xff);
    EXPECT_EQ(secrets.key.bytes[15], 0xff);
    // A key with zero and 0xff bytes cannot be written as plain JSON text, so this round trip
    // checks that the writer picks a form the parser reads back to the same bytes.
    const BackendSecrets again = ParseBackendSecrets(BackendSecretsToJson(secrets));
    EXPECT_EQ(again.key.bytes, secrets.key.bytes);
    EXPECT_EQ(again.iv.bytes, secrets.iv.bytes);
}

TEST(BackendSecretsTest, RefusesAFileOtherUsersMayRead) {
    const test::TempDir dir;
    const std::filesystem::path file = dir / "secrets.json";
    (void)LoadOrCreateBackendSecrets(file);
    // The add option keeps the owner's rights, so the refusal below comes from the extra read bit
    // and not from a file the owner cannot open.
    std::filesystem::permissions(file, std::filesystem::perms::others_read,
                                 std::filesystem::perm_options::add);
    try {
        (void)LoadOrCreateBackendSecrets(file);
        ADD_FAILURE() << "read an open secrets file";
    } catch (const SecretsError& error) {
        // The message must hold the complete command with the path, ready to be run by the user.
        EXPECT_NE(std::string(error.what()).find("chmod 600 " + file.string()), std::string::npos)
            << error.what();
    }
}

TEST(BackendSecretsTest, RefusesMalformedFilesWithoutShowingTheirValues) {
    // The valid tail shared by the first three cases leaves SECRET as their only fault.
    const std::string good = R"("KEY": "k3y-of-16-chars!", "IV": "iv iv iv iv iv 1")";
    // A valid SECRET has 14 letters or digits: the second case has the right length but ends in an
    // exclamation mark, the third is an unquoted number. The KEY cases are 15 characters, 32
    // characters that are not hex, and 16 bytes whose last is a newline. The rest lack IV, use
    // lower-case names, or are not an object.
    const std::string invalid[] = {
        R"({"SECRET": "short", )" + good + "}",
        R"({"SECRET": "0123456789abc!", )" + good + "}",
        R"({"SECRET": 12345678901234, )" + good + "}",
        R"({"SECRET": "0123456789abcd", "KEY": "k3y-of-15-chars", "IV": "iv iv iv iv iv 1"})",
        R"({"SECRET": "0123456789abcd", "KEY": "k3y-of-16-chars!k3y-of-16-chars!", "IV": "iv iv iv iv iv 1"})",
        "{\"SECRET\": \"0123456789abcd\", \"KEY\": \"k3y-of-16-chars\\n\", \"IV\": \"iv iv iv iv iv 1\"}",
        R"({"SECRET": "0123456789abcd", "KEY": "k3y-of-16-chars!"})",
        R"({"secret": "0123456789abcd", "key": "k3y-of-16-chars!", "iv": "iv iv iv iv iv 1"})",
        "[]",
    };
    for (const std::string& json : invalid) {
        try {
            (void)ParseBackendSecrets(json);
            ADD_FAILURE() << "accepted " << json;
        } catch (const SecretsError& error) {
            // These fragments begin the sample keys and occur in the longer sample secrets, so
            // finding one in the message means a value was quoted.
            EXPECT_EQ(std::string(error.what()).find("k3y"), std::string::npos) << error.what();
            EXPECT_EQ(std::string(error.what()).find("0123"), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace kolibri::devbackend
