// The rewarded view's verification with the backend: "ssv_req" then "ssv_add", the receiver's
// "OnAdReward", the caps from the reply, and what refused replies, repeated reports and odd e-mails do.
#include <gtest/gtest.h>

#include "ads/AdFixture.h"
#include "backend/Server.h"
#include "platform/store/SavedKeys.h"

namespace kolibri::test {
namespace {

// Drives one rewarded view by hand: StartOne() brings up a single network and makes the receiver
// the owner, Shown() puts its ad on screen, and the test then calls Earn() and SucceedReward() in
// the order it needs. Earn() opens the verification and SucceedReward() is the close; either may
// come first.
class AdVerification : public AdFixture {
  protected:
    void StartOne(const std::string& network = "admob") {
        Start({{{network}}});
        Own();
    }
    // StartOne() must have run, since Own() is called there and not here. The 0.6 s wait outlasts
    // the half-second show delay, so the returned unit has a view that can be earned.
    FakeUnit& Shown() {
        auto& unit = static_cast<FakeUnit&>(*Manager().GetCurUnit(Vantor::AdTypes::Reward));
        unit.ReadyReward();
        Manager().ShowRewardAd();
        Wait(0.6);
        return unit;
    }
    // Lets every transfer under way end.
    void Settle() {
        // A failed ASSERT leaves only this helper, and the test goes on to its own checks.
        ASSERT_TRUE(StepUntil([] { return Vantor::Server::instance->InFlight() == 0; }));
        Step();
    }
};

TEST_F(AdVerification, AnEarnedRewardIsConfirmedInTwoCallsBeforeTheReceiverHearsOfIt) {
    StartOne();
    FakeUnit& unit = Shown();
    const std::size_t mark = Mark();
    unit.Earn();
    // No frame has run since Earn(), so the backend cannot have answered yet.
    EXPECT_EQ(Receiver().rewards, 0);
    Settle();
    // "ssv_add" goes out only after the reply to "ssv_req", so a full verification needs two
    // rounds; tests that look only at "ssv_req" settle once.
    Settle();
    EXPECT_EQ(backend->Received("ssv_req"), (std::vector<nlohmann::json>{{{"sp", "admob"}}}));
    EXPECT_EQ(backend->Received("ssv_add"), (std::vector<nlohmann::json>{{{"call", "c1"}, {"email", ""}}}));
    EXPECT_EQ(Receiver().rewards, 1);
    EXPECT_EQ(store->GetInt(kolibri::KEY_AD_VERIFIED_FREQUENCY.name), 5);
    EXPECT_FLOAT_EQ(store->GetFloat(kolibri::KEY_AD_VERIFIED_ELAPSE.name), 30.0f);
    EXPECT_EQ(Manager().TotalAds(), 9);
    // The confirmed verification has counted this view before its close.
    EXPECT_EQ(store->GetInt(kolibri::KEY_AD_WINDOW_COUNT.name), 1);
    unit.SucceedReward();  // the close counts once more
    EXPECT_EQ(store->GetInt(kolibri::KEY_AD_WINDOW_COUNT.name), 2);
    EXPECT_EQ(Traced(mark).Of("http", {{"api", "ssv_req"}}).size(), 1u);
}

TEST_F(AdVerification, TheRewardMayArriveAfterTheClose) {
    StartOne();
    FakeUnit& unit = Shown();
    unit.SucceedReward();
    EXPECT_EQ(Receiver().closes, 1);
    unit.Earn();
    Settle();
    Settle();
    EXPECT_EQ(Receiver().rewards, 1);
}

TEST_F(AdVerification, ASecondEarnedReportForTheSameViewIsLoggedAndIgnored) {
    StartOne();
    FakeUnit& unit = Shown();
    unit.Earn();
    const std::size_t mark = Mark();
    unit.Earn();
    unit.SucceedReward();
    // The close does not make the view earnable again: of three reports the first is taken, and
    // the two after the mark are logged.
    unit.Earn();
    Settle();
    Settle();
    EXPECT_EQ(LogsStartingWith("Reward report ignored", mark),
              std::vector<std::string>(2, "Reward report ignored, no shown view awaits it-> admob"));
    EXPECT_EQ(backend->Received("ssv_req").size(), 1u);
    EXPECT_EQ(Receiver().rewards, 1);
}

TEST_F(AdVerification, AReportWithoutAShownViewStartsNoVerification) {
    StartOne();
    static_cast<FakeUnit&>(*Manager().GetCurUnit(Vantor::AdTypes::Reward)).Earn();
    Settle();
    EXPECT_TRUE(backend->Received("ssv_req").empty());
}

TEST_F(AdVerification, TheNetworkKeyTravelsAsTheWholeValueOfSp) {
    StartOne("adlov");
    Shown().Earn();
    Settle();
    EXPECT_EQ(backend->Received("ssv_req"), (std::vector<nlohmann::json>{{{"sp", "adlov"}}}));
}

class AdEmail : public AdVerification, public ::testing::WithParamInterface<const char*> {};

// The addresses hold characters that would break a query string or hand-built JSON. With
// "x&call=9@y", for example, the call must still be "c1" and the address must arrive whole.
TEST_P(AdEmail, ReachesTheBackendAsTypedBesideTheCallIdAndNothingElse) {
    store->SetString(kolibri::KEY_EMAIL.name, GetParam());
    StartOne();
    Shown().Earn();
    Settle();
    Settle();
    EXPECT_EQ(backend->Received("ssv_add"),
              (std::vector<nlohmann::json>{{{"call", "c1"}, {"email", GetParam()}}}));
}

INSTANTIATE_TEST_SUITE_P(Typed, AdEmail,
                         ::testing::Values("a&b@x.com", "x&call=9@y", "a=b@x", "say \"hi\"@x.com",
                                           "back\\slash@x", "plain@example.com"));

struct RefusedCase {
    const char* name;
    const char* reply;
};

class AdRefusedReply : public AdVerification, public ::testing::WithParamInterface<RefusedCase> {};

// The count stays at 10, and the single view counted is the one from the close.
TEST_P(AdRefusedReply, LeavesTheCapsAndTheOfferAsTheyWere) {
    backend->Reply("ssv_add", GetParam().reply);
    StartOne();
    FakeUnit& unit = Shown();
    unit.Earn();
    Settle();
    Settle();
    unit.SucceedReward();
    // With one network the rotation comes back to this unit, so it is made ready again for the
    // offer to depend on the caps.
    unit.ReadyReward();
    EXPECT_EQ(Receiver().rewards, 0);
    EXPECT_EQ(Manager().TotalAds(), 10);
    EXPECT_FALSE(store->HasKey(kolibri::KEY_AD_VERIFIED_FREQUENCY.name));
    EXPECT_EQ(store->GetInt(kolibri::KEY_AD_WINDOW_COUNT.name), 1);
    EXPECT_TRUE(Manager().rewardAvailable());
}

// Only the exact "yes" is accepted. The zeros in "No" and "CapitalYes" would show if applied:
// perDay 0 would turn the 10 ads left into 0.
INSTANTIATE_TEST_SUITE_P(
    Replies, AdRefusedReply,
    ::testing::Values(RefusedCase{"No", R"({"success":"no","frequency":0,"elapse":0,"perDay":0})"},
                      RefusedCase{"CapitalYes", R"({"success":"Yes","perDay":0})"},
                      RefusedCase{"Empty", "{}"}, RefusedCase{"NotAnObject", "[1, 2]"}),
    [](const auto& info) { return std::string(info.param.name); });

// A call id in the reply is not enough without "yes".
TEST_F(AdVerification, ARefusedCallRequestMakesNoConfirmation) {
    backend->Reply("ssv_req", R"({"success":"no","callid":"c9"})");
    StartOne();
    Shown().Earn();
    Settle();
    Settle();
    EXPECT_TRUE(backend->Received("ssv_add").empty());
    EXPECT_EQ(Receiver().rewards, 0);
}

TEST_F(AdVerification, TheRepliesAdsLeftReplacesTheCountWhateverItWas) {
    backend->Reply("ssv_add", R"({"success":"yes","frequency":5,"elapse":0,"perDay":3})");
    StartOne();
    Shown().Earn();
    Settle();
    Settle();
    // The count goes from 10 straight to the reply's 3; nothing is subtracted.
    EXPECT_EQ(Manager().TotalAds(), 3);
}

TEST_F(AdVerification, AReplyAfterTheReceiverIsGoneStillUpdatesTheCaps) {
    StartOne();
    FakeUnit& unit = Shown();
    unit.SucceedReward();
    unit.Earn();
    // Destroyed while "ssv_req" is still under way, so both replies arrive with no receiver to
    // tell.
    TheScene().Destroy(Find("Receiver"));
    Settle();
    Settle();
    EXPECT_EQ(Manager().TotalAds(), 9);
    EXPECT_EQ(store->GetInt(kolibri::KEY_AD_VERIFIED_FREQUENCY.name), 5);
}

}  // namespace
}  // namespace kolibri::test
