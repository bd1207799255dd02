// The filling bar on a small canvas: a 400-pixel frame with target 10 (40 pixels a unit), the fill starting
// at x = -400. Typed amounts go through the add button, as a player enters them.
#include <gtest/gtest.h>

#include "frontend/ProgressBarScript.h"
#include "frontend/WidgetFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "support/CaseName.h"

namespace kolibri::test {

namespace {
// Builds the canvas JSON for a bar with the given target, wired by path to its fill, input field
// and add button. The tests load it, enter amounts through Type or call AddProggress, then read
// the fill's x. Expected positions follow x = sum * 40 - 400 for a target of 10, held between -400
// (empty) and 0 (full).
std::string Bar(float target) {
    return R"([{"name": "Bar", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [70, 100], "sizeDelta": [400, 40]},
      {"type": "RectMask"},
      {"type": "ProgressBarScript", "targetValue": )" +
           std::to_string(target) + R"(, "fillImage": "Canvas/Bar/Fill", "backGroundImage": "Canvas/Bar",
       "inputField": "Canvas/Amount", "addBtn": "Canvas/Add"}],
     "children": [{"name": "Fill", "components": [{"type": "Image"},
       {"type": "RectTransform", "anchoredPosition": [-400, 0]}]}]},
    {"name": "Amount", "components": [{"type": "InputField"}]},
    {"name": "Add", "components": [{"type": "Image"}, {"type": "Button"}]}])";
}

constexpr float START = -400.0f;
// 400 pixels divided by a target of 10; a bar built with another target needs another value.
constexpr float UNIT = 40.0f;
}  // namespace

class ProgressBar : public WidgetFixture {
  protected:
    // The text has to be in place before the click, since the click is what submits it.
    void Type(const std::string& text) {
        Get<InputField>("Canvas/Amount").text = text;
        Get<Button>("Canvas/Add").Click();
    }
    float FillX() { return Get<RectTransform>("Canvas/Bar/Fill").anchoredPosition.x; }
};

struct AddCase {
    const char* name;
    std::vector<std::string> typed;
    float fillX;
};

class ProgressBarAdds : public ProgressBar, public ::testing::WithParamInterface<AddCase> {};

TEST_P(ProgressBarAdds, MovesTheFillByWhatWasTyped) {
    LoadCanvas(Bar(10.0f));
    // The entries go into the same bar one after another, and only the final position is compared.
    for (const auto& text : GetParam().typed) Type(text);
    EXPECT_FLOAT_EQ(FillX(), GetParam().fillX);
    EXPECT_EQ(Get<RectTransform>("Canvas/Bar/Fill").anchoredPosition.y, 0.0f);
}

// 4 and 4 give 8 * 40 - 400 = -80, while 4, 4 and 4 would give 80 and stop at 0. In FullStaysFull
// the -3 does not pull a full bar back, and in NeverBelowEmpty it would give -520 but stays at
// -400. Decimals shows that outer spaces and a leading plus are accepted: 3.5 * 40 - 400 = -260.
INSTANTIATE_TEST_SUITE_P(
    Amounts, ProgressBarAdds,
    ::testing::Values(AddCase{"FourThenFour", {"4", "4"}, 8 * UNIT + START}, AddCase{"Twelve", {"12"}, 0.0f},
                      // An amount equal to the target fills the bar like a larger one.
                      AddCase{"TheTargetItself", {"10"}, 0.0f},
                      AddCase{"TheTargetAfterFour", {"4", "10"}, 0.0f},
                      // A running sum that passes the target fills the bar instead of sticking short of it.
                      AddCase{"SumPassingTheTarget", {"4", "4", "4"}, 0.0f},
                      AddCase{"FullStaysFull", {"12", "-3", "2"}, 0.0f},
                      AddCase{"NeverBelowEmpty", {"-3"}, START},
                      AddCase{"Decimals", {" 2.5 ", "+1"}, 3.5f * UNIT + START},
                      // Text that is not a finite number changes nothing.
                      AddCase{"NotANumber", {"4", "nan"}, 4 * UNIT + START},
                      AddCase{"Infinite", {"inf", "-inf", "infinity", "1e999"}, START},
                      AddCase{"Words", {"four", "4 apples", "", " ", "--4", "+-4", "0x10"}, START}),
    CaseName());

TEST_F(ProgressBar, DerivesItsScaleFromTheFrameWhenItStarts) {
    LoadCanvas(Bar(10.0f));
    const auto& bar = Get<ProgressBarScript>("Canvas/Bar");
    EXPECT_EQ(bar.backGroundSize, 400.0f);
    EXPECT_EQ(bar.incrementValue, UNIT);
    EXPECT_EQ(bar.currentPositionX, START);
    Type("3");
    // The field keeps the raw text, whereas totalvalue holds the parsed running sum.
    EXPECT_EQ(bar.input, "3");
    EXPECT_EQ(bar.totalvalue, 3.0f);
}

TEST_F(ProgressBar, AddProggressTakesNumbersByMessageToo) {
    LoadCanvas(Bar(10.0f));
    // The method is looked up by this string, so its spelling has to match the registered name.
    Send(Find("Canvas/Bar"), "AddProggress", MsgArg(2.0f));
    EXPECT_FLOAT_EQ(FillX(), 2 * UNIT + START);
    // Passing NaN directly skips the text parsing that the typed cases go through, and the fill
    // must still stay at 2 * 40 - 400 = -320.
    Get<ProgressBarScript>("Canvas/Bar").AddProggress(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(FillX(), 2 * UNIT + START);
}

TEST_F(ProgressBar, ATargetThatCannotBeReachedIsReportedAndNothingMoves) {
    // A target of 0 leaves no usable scale, as 400 / 0 is not finite.
    LoadCanvas(Bar(0.0f));
    const auto log = TakeLog();
    // ASSERT ends the test here on a wrong count, so log[0] is not read from an empty list.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("targetValue must be above 0"), std::string::npos) << log[0];
    Type("5");
    EXPECT_EQ(FillX(), START);
}

}  // namespace kolibri::test
