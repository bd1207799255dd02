// Request assembly: plain URL without parameters, the escaped encrypted "d" value, the six headers in order
// and the masked debug line.
#include <gtest/gtest.h>

#include <cctype>

#include "backend/protocol/RequestBuilder.h"
#include "platform/crypto/Random.h"

namespace Vantor {
namespace {

constexpr std::string_view BASE_URL = "https://127.0.0.1:4443/api/";

// Undoes the URL escaping so the Base64 can be decoded: "%2b" becomes '+', and a plain '+' stays
// as it is instead of turning into a space. A '%' without two characters after it is copied
// unchanged.
std::string PercentUnescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            // Passes the two hex digits; the loop's own increment passes the '%'.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Members initialise in declaration order, so the cipher and headers must stay above the builder
// made from them. The key and IV are random for each test, so no test can compare the "d" value
// with a fixed text; SentJson decrypts it with the same cipher instead.
class RequestBuilderTest : public ::testing::Test {
  protected:
    MessageCipher cipher{kolibri::crypto::AesKey::FromBytes(kolibri::crypto::RandomBytes(16)).value(),
                         kolibri::crypto::AesIv::FromBytes(kolibri::crypto::RandomBytes(16)).value()};
    ClientHeaderValues headers{"Kolibri", "7", "s3cr3tS3cr3t14", "device-1", "", "0"};
    RequestBuilder builder{std::string(BASE_URL), headers, cipher};

    // The JSON text a backend recovers from the URL's "d" value.
    std::string SentJson(const BackendRequest& request) const {
        const std::size_t query = request.url.find("?d=");
        EXPECT_NE(query, std::string::npos) << request.url;
        // A value that fails to decrypt becomes a text no expected JSON equals, so the caller's
        // comparison fails and shows it.
        return cipher.Decrypt(PercentUnescape(request.url.substr(query + 3))).value_or("<undecryptable>");
    }
};

TEST_F(RequestBuilderTest, RequestsThePlainApiUrlWhenThereAreNoParameters) {
    // The string form returns an optional, hence value(); the key-value form below returns the
    // request itself.
    const BackendRequest request = builder.Build("game_info", "").value();
    EXPECT_EQ(request.url, "https://127.0.0.1:4443/api/game_info.php");
    EXPECT_EQ(request.debugLine, "URL-> https://127.0.0.1:4443/api/game_info.php?");
    EXPECT_EQ(builder.Build("game_ads", RequestParams{}).url, "https://127.0.0.1:4443/api/game_ads.php");
}

TEST_F(RequestBuilderTest, SendsTheEncryptedJsonAsLowerCaseEscapedBase64) {
    const BackendRequest request = builder.Build("ad_req_info", "sus=0&ad=admob").value();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // check.
    ASSERT_EQ(request.url.rfind("https://127.0.0.1:4443/api/ad_req_info.php?d=", 0), 0u) << request.url;
    const std::string value = request.url.substr(request.url.find("?d=") + 3);
    for (const char c : value) {
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '%') << value;
    }
    // At least one escape is present whatever the key: the 23 characters of JSON pad to 32 bytes,
    // whose 44 Base64 characters end in one '='.
    for (std::size_t pct = value.find('%'); pct != std::string::npos; pct = value.find('%', pct + 1)) {
        EXPECT_TRUE(value.substr(pct, 3) == "%2b" || value.substr(pct, 3) == "%2f" ||
                    value.substr(pct, 3) == "%3d")
            << value.substr(pct, 3);
    }
    EXPECT_EQ(SentJson(request), R"({"sus":0, "ad":"admob"})");
}

TEST_F(RequestBuilderTest, PutsTheSixHeadersInProtocolOrder) {
    const BackendRequest request = builder.Build("ssv_req", "sp=admob").value();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"app", "Kolibri"},     {"version", "7"}, {"secret", "s3cr3tS3cr3t14"},
        {"device", "device-1"}, {"adid", ""},     {"platform", "0"}};
    // Stops here on a wrong count, since the loop indexes both lists by the expected size.
    ASSERT_EQ(request.headers.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(request.headers[i].name, expected[i].first);
        EXPECT_EQ(request.headers[i].value, expected[i].second);
    }
}

TEST_F(RequestBuilderTest, AbandonsAParameterStringWithAPairWithoutEquals) {
    EXPECT_EQ(builder.Build("ssv_add", "call=a1&email=tom&jerry@x.com"), std::nullopt);
}

TEST_F(RequestBuilderTest, KeyValueFormKeepsUserTextInOneValue) {
    const BackendRequest request =
        builder.Build("ssv_add", RequestParams{{"call", "a1"}, {"email", "tom&jerry@x.com"}});
    EXPECT_EQ(SentJson(request), R"({"call":"a1", "email":"tom&jerry@x.com"})");
}

TEST_F(RequestBuilderTest, DebugLineShowsParametersWithTheEmailMaskedAndNoSecret) {
    const BackendRequest fromString = builder.Build("ssv_add", "call=a1&email=jose@x.com").value();
    const BackendRequest fromPairs =
        builder.Build("ssv_add", RequestParams{{"call", "a1"}, {"email", "jose@x.com"}});
    // Both ways of building must give the same line, with the address masked up to its '@'.
    for (const BackendRequest* request : {&fromString, &fromPairs}) {
        EXPECT_EQ(request->debugLine, "URL-> https://127.0.0.1:4443/api/ssv_add.php?call=a1&email=***@x.com");
        EXPECT_EQ(request->debugLine.find(headers.secret), std::string::npos);
    }
    // Masking touches the debug line only; the backend still receives the full address.
    EXPECT_EQ(SentJson(fromString), R"({"call":"a1", "email":"jose@x.com"})");
}

TEST_F(RequestBuilderTest, DebugLineOfKeyValuePairsMasksEachValueWhole) {
    // Joined, "a=b&c=d" would read as two more parameters, the address in the last.
    const BackendRequest request =
        builder.Build("ssv_add", RequestParams{{"call", "a1"}, {"email", "a=b&c=d@x.com"}});
    EXPECT_EQ(request.debugLine, "URL-> https://127.0.0.1:4443/api/ssv_add.php?call=a1&email=***@x.com");
}

}  // namespace
}  // namespace Vantor
