// Names table-driven test cases by their `name` member, in the test list and in failure output.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace kolibri::test {

template <class Case>
requires requires(const Case& c) {
    std::string(c.name);
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

}  // namespace kolibri::test
