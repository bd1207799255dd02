// Query values as the api route reads "d": the first one wins and its escapes are undone.
#include <gtest/gtest.h>

#include "HttpExchange.h"

namespace kolibri::devbackend {
namespace {

TEST(HttpQueryTest, FindsTheFirstValueAndUndoesItsEscapes) {
    EXPECT_EQ(QueryValue("d=a%2bb%2F%3d&e=1", "d"), "a+b/=");
    EXPECT_EQ(QueryValue("x=1&d=first&d=second", "d"), "first");
    EXPECT_EQ(QueryValue("d=a+b", "d"), "a b");
    EXPECT_EQ(QueryValue("d=%zz%2", "d"), "%zz%2");
    EXPECT_EQ(QueryValue("d", "d"), "");
    EXPECT_EQ(QueryValue("dd=1&e=2", "d"), std::nullopt);
    EXPECT_EQ(QueryValue("", "d"), std::nullopt);
}

TEST(HttpQueryTest, HeaderNamesCompareWithoutRegardToCase) {
    HttpRequest request;
    request.headers = {{"Secret", "a"}, {"secret", "b"}};
    EXPECT_EQ(request.Header("SECRET"), "a");
    EXPECT_EQ(request.Header("device"), std::nullopt);
}

}  // namespace
}  // namespace kolibri::devbackend
