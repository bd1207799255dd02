// E-mail masking in log lines: first character and domain kept, in every text form a log line takes.
#include <gtest/gtest.h>

#include "backend/protocol/LogMask.h"

namespace Vantor {
namespace {

struct MaskCase {
    const char* text;
    const char* masked;
};

TEST(LogMaskTest, KeepsFirstCharacterAndDomainOfEveryAddress) {
    const MaskCase cases[] = {
        {"jose@x.com", "j***@x.com"},
        {"j@x.com", "j***@x.com"},
        {"call=a1&email=jose.m+tag@mail.x.com", "call=a1&email=j***@mail.x.com"},
        {"jos\xc3\xa9@x.com", "j***@x.com"},
        {"\xc3\xa9lan@x.com", "\xc3\xa9***@x.com"},
        {R"({"call":"a1", "email":"jos\u00e9@x.com"})", R"({"call":"a1", "email":"j***@x.com"})"},
        {"ann@x.com, bob@y.org", "a***@x.com, b***@y.org"},
        {"URL-> https://h/api/ssv_add.php?call=7&email=q@z",
         "URL-> https://h/api/ssv_add.php?call=7&email=q***@z"},
    };
    for (const MaskCase& c : cases) {
        EXPECT_EQ(MaskEmails(c.text), c.masked) << c.text;
    }
}

TEST(LogMaskTest, LeavesTextWithoutAnAddressUnchanged) {
    for (const char* text :
         {"", "call=a1&email=", "sus=0&ad=admob", "@x.com", "a=@", "Return-> {\"success\":\"yes\"}"}) {
        EXPECT_EQ(MaskEmails(text), text);
    }
}

}  // namespace
}  // namespace Vantor
