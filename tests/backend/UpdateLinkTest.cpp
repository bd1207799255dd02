// Which update addresses the download button may open: https and the store's market links, nothing else.
#include <gtest/gtest.h>

#include "backend/UpdateLink.h"

namespace Vantor {
namespace {

// Runs a table of addresses through the check that decides what may be opened, then tests the
// short scheme text kept for logging a refused one. Schemes match in either letter case, https
// needs "//" and a host, and market needs text after its colon.
TEST(UpdateLinkTest, OpensOnlyHttpsAndMarketLinks) {
    struct Case {
        const char* url;
        bool openable;
    };
    const Case cases[] = {
        {"https://example.org/kolibri/get?build=8&from=7", true},
        {"HTTPS://EXAMPLE.ORG/", true},
        {"market://details?id=org.kolibri.game", true},
        {"Market:details?id=org.kolibri.game", true},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"https://?q", false},
        {"https:example.org", false},
        {"market:", false},
        {"http://example.org/get", false},
        {"javascript:alert(1)", false},
        {"JavaScript://example.org/%0aalert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"data:text/html,<script>alert(1)</script>", false},
        {" https://example.org/", false},
        {"https://example.org/\nhttps://evil.example/", false},
        {"https://exa mple.org/", false},
        {"https://example.org/caf\xc3\xa9", false},
        {"", false},
    };
    // A space, line break or non-ASCII byte refuses the address wherever it stands, even after a
    // valid https start.
    for (const Case& c : cases) {
        EXPECT_EQ(IsOpenableUpdateUrl(c.url), c.openable) << c.url;
    }
}

// The text stops at the colon, turns a line break or space into '?', and without a colon is cut to
// 16 characters, as in "no-scheme-at-all".
TEST(UpdateLinkTest, ShowsOnlyASanitisedSchemeOfARefusedAddress) {
    EXPECT_EQ(UrlSchemeForLog("javascript:alert(1)"), "javascript");
    EXPECT_EQ(UrlSchemeForLog("ja\nva script:x"), "ja?va?script");
    EXPECT_EQ(UrlSchemeForLog("no-scheme-at-all-but-very-long-text"), "no-scheme-at-all");
    EXPECT_EQ(UrlSchemeForLog(""), "");
}

}  // namespace
}  // namespace Vantor
