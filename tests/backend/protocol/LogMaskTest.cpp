// E-mail masking in log lines: first character and domain kept, in every text form a log line takes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "backend/protocol/LogMask.h"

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

TEST(LogMaskTest, HidesTheWholeLocalPartWhateverItHoldsInEveryTextForm) {
    const MaskCase cases[] = {
        {"jose@x.com", "j***@x.com"},
        {"j@x.com", "j***@x.com"},
        {"o'brien@x.com", "o***@x.com"},
        {"a/b@x.com", "a***@x.com"},
        {R"("john doe"@x.com)", R"("***"@x.com)"},
        {R"("a@b"@x.com)", R"("a***@b***@x.com)"},
        {"jos\xc3\xa9@x.com", "j***@x.com"},
        {"\xc3\xa9lan@x.com", "\xc3\xa9***@x.com"},
        {"ann@x.com, bob@y.org", "a***@x.com, b***@y.org"},
        {"Write to support@kolibri.example for help", "Write to s***@kolibri.example for help"},
        // Parameter strings, as the debug line and the abandoned-request line show them.
        {"call=a1&email=jose.m+tag@mail.x.com", "call=a1&email=j***@mail.x.com"},
        {"call=a1&email=ann&bo@x.com", "call=a1&email=a***@x.com"},
        {"call=a1&email=a=b@x.com", "call=a1&email=a***@x.com"},
        {"call=a1&email=o'brien@x.com", "call=a1&email=o***@x.com"},
        {R"(call=a1&email="john doe"@x.com)", R"(call=a1&email="***"@x.com)"},
        {"URL-> https://h/api/ssv_add.php?call=7&email=q@z",
         "URL-> https://h/api/ssv_add.php?call=7&email=q***@z"},
        // JSON, as the trace's parameters, the replies and the backend's lines carry it.
        {R"({"call":"a1", "email":"jos\u00e9@x.com"})", R"({"call":"a1", "email":"j***@x.com"})"},
        {R"({"email":"\u00e9lan@x.com"})", R"({"email":"\u00e9***@x.com"})"},
        {R"({"email":"ann&bo@x.com"})", R"({"email":"a***@x.com"})"},
        {R"({"email":"a/b=c:d,e@x.com"})", R"({"email":"a***@x.com"})"},
        {R"({"email":"!#$%&*+/=?^_`{|}~-@x.com"})", R"({"email":"!***@x.com"})"},
        {R"({"email":"o'brien@x.com"})", R"({"email":"o***@x.com"})"},
        {R"({"email":"\"john doe\"@x.com"})", R"({"email":"\"***\"@x.com"})"},
        {R"({"email":"\"a\\\"b\"@x.com"})", R"({"email":"\"***\"@x.com"})"},
        {R"({"info":"Mail us:\nhelp@x.com"})", R"({"info":"Mail us:\nh***@x.com"})"},
    };
    for (const MaskCase& c : cases) {
        EXPECT_EQ(MaskEmails(c.text), c.masked) << c.text;
        // Masking what is masked changes nothing.
        EXPECT_EQ(MaskEmails(c.masked), c.masked) << c.text;
    }
}

TEST(LogMaskTest, KeepsJsonValidJson) {
    for (const char* text : {R"({"email":"\"john doe\"@x.com", "call":"a1"})", R"(["a\u00e9b@x", "\\@y"])",
                             R"({"e":"\\\"q r\\\"@x.com"})"}) {
        // Checks the input first, so that a failure on the next line can only come from the
        // masking.
        ASSERT_TRUE(nlohmann::json::accept(text)) << text;
        EXPECT_TRUE(nlohmann::json::accept(MaskEmails(text))) << MaskEmails(text);
    }
}

// An '@' alone is not an address: "@x.com" has no local part and "a=@" has nothing after the sign.
TEST(LogMaskTest, LeavesTextWithoutAnAddressUnchanged) {
    for (const char* text :
         {"", "call=a1&email=", "sus=0&ad=admob", "@x.com", "a=@", "Return-> {\"success\":\"yes\"}"}) {
        EXPECT_EQ(MaskEmails(text), text);
    }
}

}  // namespace
}  // namespace Vantor
