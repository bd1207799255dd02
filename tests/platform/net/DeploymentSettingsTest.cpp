// DeploymentSettings: development generation, the file round trip, the errors for bad files,
// and that the secrets stay out of every printable form.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <type_traits>

#include "platform/net/AtomicFileWriter.h"
#include "platform/net/AwaitTransfer.h"
#include "platform/net/DeploymentSettings.h"
#include "platform/net/HttpClient.h"
#include "platform/net/LoopbackHttpsServer.h"
#include "support/TempDir.h"

namespace kolibri::net {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;

// Nothing can put a secret into a stream or a string without saying Reveal().
template <typename T>
concept Streamable = requires(std::ostream& out, const T& value) {
    // The expression is only checked for whether it compiles and is never run, so the concept is
    // true exactly when an output operator accepts a const T.
    out << value;
};
// These four checks run at compile time: a new output operator or implicit conversion stops the
// build of this test before any secret can be printed.
static_assert(!Streamable<ConfidentialText>);
// is_convertible looks at implicit conversions only. std::string and std::string_view are tested
// apart, since a type can convert to one and not to the other.
static_assert(!std::is_convertible_v<ConfidentialText, std::string>);
static_assert(!std::is_convertible_v<ConfidentialText, std::string_view>);
// The settings object holds the secrets, so it too must have no output operator; Redacted() is the
// form meant for printing.
static_assert(!Streamable<DeploymentSettings>);

// An address that meets the rule for server URLs, https with a trailing slash. The tests that use
// it never connect to it.
constexpr const char* URL = "https://127.0.0.1:4443/";

// The smallest content that Load accepts: CA_FILE is left out because it is optional. The adjacent
// raw literals join into one JSON object.
std::string ValidFieldsText() {
    return R"({"SERVER_URL": "https://a.example/", "SECRET": "abcdefABCDEF12", )"
           R"("KEY": "0123456789abcdef", "IV": "fedcba9876543210"})";
}

// Settings files are private to their owner; the reader refuses any other.
void WriteText(const fs::path& file, const std::string& text) {
    // Owner-only access is what lets Load get as far as the content. The test for open files
    // widens the mode afterwards, on purpose.
    WriteFileAtomically(file, text, FileAccess::OWNER_ONLY);
}

TEST(DeploymentSettingsTest, GeneratedSettingsSurviveSaveAndLoad) {
    test::TempDir dir;
    DeploymentSettings generated = DeploymentSettings::GenerateDevelopment(dir.Path());
    // Generated settings have an empty server URL and Save throws on that, so the URL has to be
    // set first.
    generated.SetServerUrl(URL);
    generated.Save(dir / "deployment.json");

    const DeploymentSettings loaded = DeploymentSettings::Load(dir / "deployment.json");

    EXPECT_EQ(loaded.ServerUrl(), URL);
    // The generated values are random, so the loaded ones can only be compared with the object
    // that was saved, not with constants.
    EXPECT_EQ(loaded.Secret().Reveal(), generated.Secret().Reveal());
    EXPECT_EQ(loaded.Key().Reveal(), generated.Key().Reveal());
    EXPECT_EQ(loaded.Iv().Reveal(), generated.Iv().Reveal());
    // A fatal check, because the next line dereferences the optional.
    ASSERT_TRUE(loaded.CaFile().has_value());
    // The expected path is made absolute first: the loaded CA file must not depend on the working
    // directory of the process.
    EXPECT_EQ(*loaded.CaFile(), DeploymentSettings::DevelopmentCertPaths(fs::absolute(dir.Path())).certFile);
    // The mask drops bits that are not permissions. Equality demands exactly 0400 + 0200 = 0600,
    // so one extra bit for group or others fails the test.
    EXPECT_EQ(fs::status(dir / "deployment.json").permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST(DeploymentSettingsTest, GeneratesFreshSecretsOfTheProtocolShape) {
    // Two separate folders give two independent generations, so equal values below would mean that
    // a secret is fixed or derived from something both share.
    test::TempDir first;
    test::TempDir second;
    const DeploymentSettings a = DeploymentSettings::GenerateDevelopment(first.Path());
    const DeploymentSettings b = DeploymentSettings::GenerateDevelopment(second.Path());

    // MatchesRegex must match the whole string, so the pattern checks the length as well. Fourteen
    // hex digits also satisfy the rule of 14 ASCII letters and digits that Load applies to SECRET.
    EXPECT_THAT(std::string(a.Secret().Reveal()), MatchesRegex("[0-9a-f]{14}"));
    EXPECT_THAT(std::string(a.Key().Reveal()), MatchesRegex("[A-Za-z0-9]{16}"));
    EXPECT_THAT(std::string(a.Iv().Reveal()), MatchesRegex("[A-Za-z0-9]{16}"));
    EXPECT_NE(a.Secret().Reveal(), b.Secret().Reveal());
    EXPECT_NE(a.Key().Reveal(), b.Key().Reveal());
    // Catches a single random value being used for both key and IV.
    EXPECT_NE(a.Key().Reveal(), a.Iv().Reveal());
    EXPECT_EQ(a.ServerUrl(), "");
}

TEST(DeploymentSettingsTest, GeneratedCertificateLetsTheClientVerifyTheDevelopmentServer) {
    test::TempDir dir;
    const DeploymentSettings settings = DeploymentSettings::GenerateDevelopment(dir.Path());
    // The path function gives the names under which GenerateDevelopment has just written the
    // certificate and its private key. The server needs both, the client only the certificate.
    const DevelopmentCertFiles files = DeploymentSettings::DevelopmentCertPaths(dir.Path());
    testing::LoopbackHttpsServer server(files.certFile, files.keyFile, [](httplib::Server& routes) {
        routes.Get("/game_info.php", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("reply", "text/plain");
        });
    });
    HttpClientOptions options;
    // The generated certificate is the client's trust anchor here, so a successful transfer proves
    // that it verifies and that it suits the host in the server's URL.
    options.caFile = settings.CaFile();
    HttpClient client(options);

    const std::optional<TransferResult> result =
        testing::Await(client, client.Get(server.Url("/game_info.php"), {}));

    // Await returns nullopt after its 60 second bound; stopping here keeps the lines below from
    // dereferencing an empty optional.
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->ok) << result->error;
    EXPECT_EQ(result->body, "reply");
}

TEST(DeploymentSettingsTest, RedactedFormShowsNeitherSecretNorKeyNorIv) {
    test::TempDir dir;
    DeploymentSettings settings = DeploymentSettings::GenerateDevelopment(dir.Path());
    settings.SetServerUrl(URL);

    const std::string text = settings.Redacted();

    // Shows that the text has real content. An empty string would pass the three checks for
    // absence that follow.
    EXPECT_THAT(text, HasSubstr(URL));
    EXPECT_THAT(text, Not(HasSubstr(std::string(settings.Secret().Reveal()))));
    EXPECT_THAT(text, Not(HasSubstr(std::string(settings.Key().Reveal()))));
    EXPECT_THAT(text, Not(HasSubstr(std::string(settings.Iv().Reveal()))));
}

TEST(DeploymentSettingsTest, RelativeCaFileIsTakenFromTheSettingsFolderAndNullMeansNone) {
    test::TempDir dir;
    // The closing brace is left off so that each file can append its own CA_FILE before the object
    // ends.
    const std::string fields = R"("SERVER_URL": "https://a.example/", "SECRET": "abcdefABCDEF12", )"
                               R"("KEY": "0123456789abcdef", "IV": "fedcba9876543210")";
    WriteText(dir / "relative.json", "{" + fields + R"(, "CA_FILE": "pins/ca.pem"})");
    WriteText(dir / "null.json", "{" + fields + R"(, "CA_FILE": null})");

    // The relative path is joined to the folder of the settings file, not to the working
    // directory. No pins folder is created, so Load must not require the CA file to exist.
    EXPECT_EQ(DeploymentSettings::Load(dir / "relative.json").CaFile(), dir / "pins/ca.pem");
    // An explicit null counts the same as a missing field and is not an error.
    EXPECT_FALSE(DeploymentSettings::Load(dir / "null.json").CaFile().has_value());
}

TEST(DeploymentSettingsTest, AnAbsoluteCaFileThatIsGoneGivesWayToTheFileOfThatNameBesideTheSettings) {
    test::TempDir dir;
    const std::string fields = R"("SERVER_URL": "https://a.example/", "SECRET": "abcdefABCDEF12", )"
                               R"("KEY": "0123456789abcdef", "IV": "fedcba9876543210")";
    // Rewrites the same settings file with the given CA path, loads it and returns the path that
    // Load settled on. Going through nlohmann::json quotes and escapes the path; value() throws if
    // no CA file came back.
    const auto withCa = [&](const fs::path& ca) {
        WriteText(dir / "s.json",
                  "{" + fields + R"(, "CA_FILE": )" + nlohmann::json(ca.string()).dump() + "}");
        return DeploymentSettings::Load(dir / "s.json").CaFile().value();
    };
    WriteText(dir / "present.pem", "pem");
    WriteText(dir / "beside.pem", "pem");
    // An absolute path that exists is kept as it is.
    EXPECT_EQ(withCa(dir / "present.pem"), dir / "present.pem");
    // Only the file name of the lost path is looked up, so /no/such/old/home/beside.pem becomes
    // beside.pem in the settings folder.
    EXPECT_EQ(withCa("/no/such/old/home/beside.pem"), dir / "beside.pem");
    // With no file in either place the written path is kept. Dropping it would turn a lost pin
    // into no pin at all, and the client would then trust another store.
    EXPECT_EQ(withCa("/no/such/old/home/elsewhere.pem"), "/no/such/old/home/elsewhere.pem");
}

TEST(DeploymentSettingsTest, SavedDevelopmentSettingsStillLoadAfterTheirFolderMoves) {
    test::TempDir dir;
    // The folder does not exist yet, so GenerateDevelopment has to create it.
    const fs::path before = dir / "before";
    DeploymentSettings settings = DeploymentSettings::GenerateDevelopment(before);
    settings.SetServerUrl(URL);
    settings.Save(before / "deployment.json");
    // Settings and certificate move together, and the folder in which they were generated is gone
    // from here on.
    fs::rename(before, dir / "after");

    const DeploymentSettings moved = DeploymentSettings::Load(dir / "after" / "deployment.json");
    EXPECT_EQ(moved.CaFile(), dir / "after" / "dev-backend-cert.pem");
    EXPECT_TRUE(fs::exists(*moved.CaFile()));
}

TEST(DeploymentSettingsTest, AFolderInPlaceOfTheFileIsSaidToBeOne) {
    test::TempDir dir;
    fs::create_directory(dir / "deployment.json");
    try {
        (void)DeploymentSettings::Load(dir / "deployment.json");
        // Another exception type would not be caught below and would fail the test too, so only
        // DeploymentSettingsError with the right text passes.
        ADD_FAILURE() << "loaded a folder";
    } catch (const DeploymentSettingsError& error) {
        // The path is part of the expected text, so the message must name the folder as well as
        // the problem.
        EXPECT_THAT(error.what(),
                    HasSubstr((dir / "deployment.json").string() + " is a folder where a file should be"));
    }
}

TEST(DeploymentSettingsTest, TakesKeyAndIvAsHexAndWritesBinaryOnesBackAsHex) {
    test::TempDir dir;
    // The length is given because the first byte is zero; without it the string would end there
    // and be empty.
    const std::string binaryKey("\x00\x01\xfe\xff\x10\x20\x30\x40\x50\x60\x70\x80\x90\xa0\xb0\xc0", 16);
    // Upper and lower case digits are mixed in KEY to show that both are read. The 32 characters
    // give 16 bytes: 00, 01, FE, FF and so on.
    WriteText(dir / "hex.json",
              R"({"SERVER_URL": "https://a.example/", "SECRET": "abcdefABCDEF12", )"
              R"("KEY": "0001FEFF102030405060708090a0b0c0", "IV": "30313233343536373839616263646566"})");

    const DeploymentSettings loaded = DeploymentSettings::Load(dir / "hex.json");
    EXPECT_EQ(loaded.Key().Reveal(), binaryKey);
    // Hex of printable bytes is the same IV as the text form.
    EXPECT_EQ(loaded.Iv().Reveal(), "0123456789abcdef");

    loaded.Save(dir / "again.json");
    const auto saved = nlohmann::json::parse(std::ifstream(dir / "again.json"));
    // Save picks the form by content: the key has unprintable bytes and becomes lower-case hex,
    // while the IV is printable and is written as 16 plain characters.
    EXPECT_EQ(saved["KEY"], "0001feff102030405060708090a0b0c0");
    EXPECT_EQ(saved["IV"], "0123456789abcdef");
    EXPECT_EQ(DeploymentSettings::Load(dir / "again.json").Key().Reveal(), binaryKey);
}

TEST(DeploymentSettingsTest, RefusesAFileOtherUsersMayReadOrWriteAndSaysHowToFixIt) {
    test::TempDir dir;
    const fs::path file = dir / "deployment.json";
    // Each mode adds one bit to 0600, giving 0604, 0640 and 0620, so any single one must be enough
    // for a refusal.
    for (const fs::perms open : {fs::perms::others_read, fs::perms::group_read, fs::perms::group_write}) {
        WriteText(file, ValidFieldsText());
        // The add option keeps the owner's own bits. Replacing the mode would also take away the
        // owner's right to read, and the load could then fail for another reason.
        fs::permissions(file, open, fs::perm_options::add);
        try {
            DeploymentSettings::Load(file);
            ADD_FAILURE() << "accepted mode " << static_cast<int>(fs::status(file).permissions());
        } catch (const DeploymentSettingsError& error) {
            EXPECT_THAT(error.what(), HasSubstr("open to other users"));
            EXPECT_THAT(error.what(), HasSubstr("chmod 600 " + file.string()));
        }
    }
    // Does what the message advises. The content is unchanged since the last refusal, so the mode
    // alone was the objection.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(DeploymentSettings::Load(file).ServerUrl(), "https://a.example/");
}

TEST(DeploymentSettingsTest, RefusesToSaveOrAcceptAServerUrlThatIsNotHttpsWithTrailingSlash) {
    test::TempDir dir;
    DeploymentSettings settings = DeploymentSettings::GenerateDevelopment(dir.Path());

    // The URL is still empty after generation. Save must check it before writing, so that no file
    // is left behind.
    EXPECT_THROW(settings.Save(dir / "deployment.json"), DeploymentSettingsError);
    EXPECT_FALSE(fs::exists(dir / "deployment.json"));
    // The inputs fail in turn for the scheme, the missing trailing slash, the empty host, a space
    // in the host and an empty string.
    for (const char* url :
         {"http://127.0.0.1:4443/", "https://127.0.0.1:4443", "https:///", "https://a b/", ""}) {
        EXPECT_THROW(settings.SetServerUrl(url), DeploymentSettingsError) << url;
    }
}

// Stands in for a real secret in the bad files; no error text may repeat it.
constexpr const char* SENTINEL = "Zq7Zq7Zq7Zq7Zq";

// SENTINEL has 14 letters and digits, so it is a valid SECRET here, and this object loads if it is
// left unchanged. The cases then spoil one field at a time.
nlohmann::json ValidFields() {
    return {{"SERVER_URL", "https://a.example/"},
            {"SECRET", SENTINEL},
            {"KEY", "0123456789abcdef"},
            {"IV", "fedcba9876543210"}};
}

// Overwrites a field that is there or adds one that is not, as the CA_FILE cases do.
std::string With(const char* field, const nlohmann::json& value) {
    nlohmann::json fields = ValidFields();
    fields[field] = value;
    return fields.dump();
}

std::string Without(const char* field) {
    nlohmann::json fields = ValidFields();
    fields.erase(field);
    return fields.dump();
}

struct MalformedCase {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing. The content is built
    // when the test runs, not when the cases are registered.
    std::string (*content)();  // nullptr: no file at all
    const char* errorPart;
};

// GoogleTest finds this by argument-dependent lookup. Without it a failed case would be shown as
// raw bytes.
void PrintTo(const MalformedCase& c, std::ostream* out) {
    *out << c.name;
}

class MalformedDeploymentSettingsTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedDeploymentSettingsTest, NamesTheFileAndTheFaultButNoValue) {
    test::TempDir dir;
    const fs::path file = dir / "deployment.json";
    // Without content no file is written, so Load meets a path that does not exist.
    if (GetParam().content != nullptr) {
        WriteText(file, GetParam().content());
    }

    try {
        DeploymentSettings::Load(file);
        FAIL() << "accepted";
    } catch (const DeploymentSettingsError& error) {
        EXPECT_THAT(error.what(), HasSubstr(file.string()));
        EXPECT_THAT(error.what(), HasSubstr(GetParam().errorPart));
        // Holds for every case, including those where the bad value itself contains the sentinel,
        // such as a 14 character KEY.
        EXPECT_THAT(error.what(), Not(HasSubstr(SENTINEL)));
    }
}

// Each value breaks one rule and keeps the others. The KEY with a tab has 14 + 1 + 1 = 16
// characters, so only the tab is wrong, and the 32 letters g have the length of hex but not its
// digits. NotJson cuts the text at 40 characters; keys are dumped in sorted order, so the cut
// falls inside the value of KEY and leaves a string open.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedDeploymentSettingsTest,
    ::testing::Values(
        MalformedCase{"Missing", nullptr, "cannot be read"},
        MalformedCase{"NotJson", [] { return ValidFields().dump().substr(0, 40); }, "not valid JSON"},
        MalformedCase{"NotAnObject", [] { return nlohmann::json::array({SENTINEL}).dump(); }, "JSON object"},
        MalformedCase{"NoServerUrl", [] { return Without("SERVER_URL"); }, "\"SERVER_URL\" is missing"},
        MalformedCase{"PlainHttpServerUrl", [] { return With("SERVER_URL", "http://a.example/"); },
                      "\"SERVER_URL\" must be an https URL"},
        MalformedCase{"ServerUrlWithoutSlash", [] { return With("SERVER_URL", "https://a.example"); },
                      "\"SERVER_URL\" must be an https URL"},
        MalformedCase{"NoSecret", [] { return Without("SECRET"); }, "\"SECRET\" is missing"},
        MalformedCase{"NumericSecret", [] { return With("SECRET", 12345678901234); },
                      "\"SECRET\" must be a string"},
        MalformedCase{"SecretWithPunctuation", [] { return With("SECRET", "Zq7Zq7Zq7Zq7Z!"); },
                      "\"SECRET\" must be 14 ASCII letters and digits"},
        MalformedCase{"NoKey", [] { return Without("KEY"); }, "\"KEY\" is missing"},
        MalformedCase{"ShortKey", [] { return With("KEY", SENTINEL); }, "\"KEY\" must be 16 printable ASCII"},
        MalformedCase{"KeyWithControlCharacter", [] { return With("KEY", "Zq7Zq7Zq7Zq7Zq\t1"); },
                      "\"KEY\" must be 16 printable ASCII"},
        MalformedCase{"KeyOfThirtyTwoNonHexCharacters", [] { return With("KEY", std::string(32, 'g')); },
                      "\"KEY\" must be 16 printable ASCII characters or 32 hexadecimal digits"},
        MalformedCase{"NoIv", [] { return Without("IV"); }, "\"IV\" is missing"},
        // Sixteen bytes, but one character is not ASCII.
        MalformedCase{"NonAsciiIv", [] { return With("IV", "Zq7Zq7Zq7Zq7Zq\u00e9"); },
                      "\"IV\" must be 16 printable ASCII"},
        MalformedCase{"EmptyCaFile", [] { return With("CA_FILE", ""); },
                      "\"CA_FILE\" must be a non-empty path"},
        MalformedCase{"NumericCaFile", [] { return With("CA_FILE", 7); },
                      "\"CA_FILE\" must be a non-empty path"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kolibri::net
