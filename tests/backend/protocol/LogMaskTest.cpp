// E-mail masking in log lines: the whole local part hidden and the domain kept, in every text form a log line
// or trace field takes, whatever the player typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "backend/protocol/LogMask.h"
#include "backend/protocol/RequestParams.h"

namespace Vantor {
namespace {

// Compares log text before and after e-mail masking across plain text, parameter strings and JSON,
// then checks that JSON stays parseable and that text without an address is left alone. The cases
// fix what survives: the first character of the local part, any quotation marks around it, and the
// domain.
struct MaskCase {
    const char* text;
    const char* masked;
};

TEST(LogMaskTest, HidesTheWholeLocalPartInEveryTextForm) {
    const MaskCase cases[] = {
        // Bare values, as the trace's store line for "email" holds them.
        {"jose@x.com", "***@x.com"},
        {"j@x.com", "***@x.com"},
        {"jo{hn}@example.com", "***@example.com"},
        {"first.last=tag@example.com", "***@example.com"},
        {"john doe@example.com", "***@example.com"},
        {"o'brien@x.com", "***@x.com"},
        {"ann&bo@x.com", "***@x.com"},
        {"jos\xc3\xa9@x.com", "***@x.com"},
        {R"("john doe"@x.com)", "***@x.com"},
        {R"(\"john\"@x.com)", "***@x.com"},
        {R"({"a":"b"}@x.com)", "***@x.com"},
        // Several '@': each stays, and what stands between them goes.
        {R"("a@b"@x.com)", "***@***@x.com"},
        {"a@b@c@x.com", "***@***@***@x.com"},
        {R"("\@"x@)", "***@***@"},
        {R"({"a@b"c d@e)", R"({"***@b"***@e)"},
        // Free text: what precedes an address may be part of it.
        {"Saved-> o'brien@x.com", "***@x.com"},
        {R"(Account-> "john"@x.com)", "***@x.com"},
        {"ann@x.com, bob@y.org", "***@***@y.org"},
        // The debug line: parameters in a URL's query, values up to the next '&' that starts a key.
        {"URL-> https://h/api/ssv_add.php?call=a1&email=jo{hn}@example.com",
         "URL-> https://h/api/ssv_add.php?call=a1&email=***@example.com"},
        {"URL-> https://h/api/ssv_add.php?call=a1&email=first.last=tag@example.com",
         "URL-> https://h/api/ssv_add.php?call=a1&email=***@example.com"},
        {"URL-> https://h/api/ssv_add.php?call=a1&email=john doe@example.com",
         "URL-> https://h/api/ssv_add.php?call=a1&email=***@example.com"},
        {"URL-> https://h/api/ssv_add.php?call=a1&email=ann&bo@x.com",
         "URL-> https://h/api/ssv_add.php?call=a1&email=***@x.com"},
        {R"(URL-> https://h/api/ssv_add.php?call=a1&email="a@b"@x.com)",
         "URL-> https://h/api/ssv_add.php?call=a1&email=***@***@x.com"},
        {"URL-> https://h/api/ssv_add.php?call=7&email=q@z",
         "URL-> https://h/api/ssv_add.php?call=7&email=***@z"},
        // JSON, as the trace's parameters, the replies and the backend's lines carry it.
        {R"({"call":"a1", "email":"jo{hn}@example.com"})", R"({"call":"a1", "email":"***@example.com"})"},
        {R"({"email":"first.last=tag@example.com"})", R"({"email":"***@example.com"})"},
        {R"({"email":"john doe@example.com"})", R"({"email":"***@example.com"})"},
        {R"({"email":"\"john doe\"@x.com"})", R"({"email":"***@x.com"})"},
        {R"({"email":"\"a\\\"b\"@x.com"})", R"({"email":"***@x.com"})"},
        {R"({"email":"jos\u00e9@x.com"})", R"({"email":"***@x.com"})"},
        {R"({"email":"a\"@\"b@x.com"})", R"({"email":"***@***@x.com"})"},
        {R"({"email":"a\@b"})", R"({"email":"***@b"})"},
        {R"(["a@x", "c d@y"])", R"(["***@x", "***@y"])"},
        {R"(Return-> {"success":"yes", "email":"jo hn@x.com"})",
         R"(Return-> {"success":"yes", "email":"***@x.com"})"},
        {R"({"info":"Mail us: help@x.com"})", R"({"info":"***@x.com"})"},
    };
    for (const MaskCase& c : cases) {
        const std::string masked = MaskEmails(c.text);
        EXPECT_EQ(masked, c.masked) << c.text;
        const std::string text = c.text;
        EXPECT_EQ(std::count(masked.begin(), masked.end(), '@'), std::count(text.begin(), text.end(), '@'))
            << c.text;
        // Masking what is masked changes nothing.
        EXPECT_EQ(MaskEmails(c.masked), c.masked) << c.text;
    }
}

// Each typed address in each form the game writes it: the bare stored value, the debug line of "ssv_add" and
// its parameters as JSON. Nothing of the local part shows, whatever it holds.
TEST(LogMaskTest, HidesAnyTypedLocalPartInEachFormTheGameWritesIt) {
    for (const std::string local : {"jo{hn}", "first.last=tag", "john doe", R"("john doe")", "o'brien",
                                    "a\\b", R"(a"b)", "x}], \"y", "a?b=c", "\xc3\xa9lan"}) {
        SCOPED_TRACE(local);
        const std::string address = local + "@example.com";
        EXPECT_EQ(MaskEmails(address), "***@example.com");
        const std::string url = "URL-> https://h/api/ssv_add.php?call=a1&email=";
        EXPECT_EQ(MaskEmails(url + address), url + "***@example.com");
        const std::string json = ParamsToJson({{"call", "a1"}, {"email", address}});
        EXPECT_EQ(MaskEmails(json), R"({"call":"a1", "email":"***@example.com"})") << json;
    }
}

TEST(LogMaskTest, KeepsJsonValidJson) {
    for (const char* text : {R"({"email":"\"john doe\"@x.com", "call":"a1"})", R"(["a\u00e9b@x", "\\@y"])",
                             R"({"e":"\\\"q r\\\"@x.com"})", R"({"a":{"b":["c@d", {"e":"f@g@h"}]}})"}) {
        ASSERT_TRUE(nlohmann::json::accept(text)) << text;
        EXPECT_TRUE(nlohmann::json::accept(MaskEmails(text))) << MaskEmails(text);
    }
}

TEST(LogMaskTest, LeavesTextWithoutAnAddressUnchanged) {
    for (const char* text :
         {"", "call=a1&email=", "sus=0&ad=admob", "@x.com", "Return-> {\"success\":\"yes\"}"}) {
        EXPECT_EQ(MaskEmails(text), text);
    }
}

}  // namespace
}  // namespace Vantor
