// The backend's protocol logic without HTTP: the five apis against configuration and store, the once-only
// confirmation, the per-day cap, and the refusals that leave the store untouched.
#include <gtest/gtest.h>

#include "ApiHandler.h"
#include "backend/protocol/ReplyDecoder.h"
#include "backend/protocol/RequestParams.h"

namespace kolibri::devbackend {
namespace {

// Days are counted in seconds, and the tests start at noon of day 20000, half a day away from
// either midnight. Adding DAY to the clock therefore lands at noon of the next day, whatever small
// offsets a test might add.
constexpr std::int64_t DAY = 24 * 60 * 60;
constexpr std::int64_t SOME_NOON = 20000 * DAY + DAY / 2;

// GoogleTest builds a new fixture for each test, so each one starts with its own secrets, an empty
// store and the clock back at SOME_NOON. Tests talk to the handler through encrypted requests and
// decoded replies, and look into the store directly only to count what was written.
class ApiHandlerTest : public ::testing::Test {
  protected:
    // The numbers differ between the two groups on purpose of the checks: game_info must report 5
    // and 30, while the ad replies must report 4 and 60 with a cap of 2 views a day. A reply that
    // took its values from the wrong group would fail. The minimum version 7 equals the one
    // Request sends, so a default request sits exactly on the limit and asks for no update.
    ApiHandlerTest() {
        config.gameInfo = {false, false, "Welcome", "https://example.org/get", "yes", 5, 30};
        config.client.minVersion = 7;
        config.ads.enabled = true;
        config.ads.ipRating = 6;
        config.ads.units = {{"app-a", "admob", "b", "i", "r", "id", true, 50, false},
                            {"app-v", "velox", "", "", "rv", "", true, 50, true}};
        config.verification = {4, 60, 2};
    }

    // Built on first use, so a test can still change the configuration before its first request.
    // The clock is a lambda that reads the fixture's `now` at each call, so moving `now` takes
    // effect without building another handler.
    ApiHandler& Handler() {
        if (!handler) {
            handler.emplace(config, secrets, store, [this] { return now; });
        }
        return *handler;
    }

    ApiRequest Request(std::string api, const Vantor::RequestParams& params = {},
                       std::string device = "device-1") const {
        // A request that is valid as it stands: known app, current version, right secret. Tests
        // that want a refusal change one field afterwards.
        ApiRequest request{std::move(api), "Kolibri", "7", secrets.secret, std::move(device), std::nullopt};
        // Without parameters the data field stays empty, which game_info and game_ads accept but
        // ad_req_info refuses.
        if (!params.empty()) {
            request.data = cipher.Encrypt(Vantor::ParamsToJson(params));
        }
        return request;
    }

    // The decrypted reply of a request that must be answered with 200.
    std::string Reply(const ApiRequest& request) {
        // The status is checked with EXPECT because GoogleTest's ASSERT macros cannot be used in a
        // function that returns a value. A body that does not decrypt becomes a marker text, which
        // then shows up in the decoding step.
        const ApiResponse response = Handler().Handle(request);
        EXPECT_EQ(response.status, HTTP_OK) << response.body;
        return cipher.Decrypt(response.body).value_or("<undecryptable>");
    }

    // Returns the id without looking at whether the call was granted; a refused request gives an
    // empty one.
    std::string IssueCall(const std::string& device = "device-1") {
        return Vantor::DecodeAdMgrCallResult(Reply(Request("ssv_req", {{"sp", "admob"}}, device)))
            .value()
            .callid;
    }

    // Works for refusals too: an unknown, foreign or repeated call id is answered with status 200
    // and an encrypted reply that carries the message, unlike malformed requests, which get an
    // HTTP error.
    Vantor::AdMgrSSVResult Confirm(const std::string& callId, const std::string& device = "device-1") {
        return Vantor::DecodeAdMgrSSVResult(
                   Reply(Request("ssv_add", {{"call", callId}, {"email", "jo@x.com"}}, device)))
            .value();
    }

    // The order of these members matters. The cipher is initialised from the secrets, so it must
    // follow them, and the handler comes last so that it is destroyed before the configuration,
    // store and clock it was given.
    BackendSecrets secrets = GenerateBackendSecrets();
    Vantor::MessageCipher cipher{secrets.key, secrets.iv};
    DevBackendConfig config;
    BackendStore store{":memory:"};
    std::int64_t now = SOME_NOON;
    std::optional<ApiHandler> handler;
};

TEST_F(ApiHandlerTest, GameInfoReportsTheConfiguredCheckAndAdValues) {
    const Vantor::LoadData data = Vantor::DecodeLoadData(Reply(Request("game_info"))).value();
    EXPECT_TRUE(data.Succeeded());
    EXPECT_EQ(data.mantain, "no");
    EXPECT_EQ(data.update, "no");
    EXPECT_EQ(data.info, "Welcome");
    EXPECT_EQ(data.download, "https://example.org/get");
    EXPECT_EQ(data.ad_enabled, "yes");
    EXPECT_EQ(data.frequency, 5);
    EXPECT_EQ(data.elapse, 30);
}

TEST_F(ApiHandlerTest, GameInfoReportsMaintenanceAndUpdateFromConfigAndFromAnOldVersion) {
    struct Case {
        bool maintenance;
        bool update;
        std::string version;
        std::string mantainReply;
        std::string updateReply;
    };
    // The two flags are reported independently of each other. In the last two rows both are off
    // and only the version decides: 6 is below the minimum of 7 and asks for an update, 8 does
    // not.
    const Case cases[] = {{true, false, "7", "yes", "no"},
                          {false, true, "7", "no", "yes"},
                          {true, true, "7", "yes", "yes"},
                          {false, false, "6", "no", "yes"},
                          {false, false, "8", "no", "no"}};
    for (const Case& c : cases) {
        config.gameInfo.maintenance = c.maintenance;
        config.gameInfo.update = c.update;
        // Dropping the handler makes the next Handler() call build one from the changed
        // configuration.
        handler.reset();
        ApiRequest request = Request("game_info");
        request.version = c.version;
        const Vantor::LoadData data = Vantor::DecodeLoadData(Reply(request)).value();
        EXPECT_EQ(data.mantain, c.mantainReply) << c.version;
        EXPECT_EQ(data.update, c.updateReply) << c.version;
    }
}

TEST_F(ApiHandlerTest, GameAdsSendsTheUnitsAndTheViewsLeftToday) {
    Vantor::AdData ads = Vantor::DecodeAdData(Reply(Request("game_ads"))).value();
    EXPECT_TRUE(ads.Succeeded());
    EXPECT_TRUE(ads.enabled);
    EXPECT_EQ(ads.frequency, 4);
    EXPECT_EQ(ads.elapse, 60);
    EXPECT_EQ(ads.perDay, 2);
    EXPECT_EQ(ads.ipRating, 6);
    ASSERT_EQ(ads.units.size(), 2u);
    EXPECT_EQ(ads.units[0].name, "admob");
    EXPECT_EQ(ads.units[0].app, "app-a");
    EXPECT_EQ(ads.units[0].percent, 50);
    EXPECT_EQ(ads.units[1].reward, "rv");
    EXPECT_TRUE(ads.units[1].testOnly);

    // perDay in the reply is what remains, not the configured cap: one confirmed view turns 2 into
    // 1.
    ASSERT_TRUE(Confirm(IssueCall()).Succeeded());
    ads = Vantor::DecodeAdData(Reply(Request("game_ads"))).value();
    EXPECT_EQ(ads.perDay, 1);
}

TEST_F(ApiHandlerTest, AdRequestInfoStoresOneReport) {
    // The text "0" leaves ParamsToJson as a JSON number, which is the form the handler wants; sus
    // sent as JSON text is refused.
    EXPECT_TRUE(Vantor::DecodeServerReply(Reply(Request("ad_req_info", {{"sus", "0"}, {"ad", "admob"}})))
                    .value()
                    .Succeeded());
    EXPECT_EQ(store.AdRequestCount(), 1);
}

TEST_F(ApiHandlerTest, AVerificationCallIsConfirmedOnceOnly) {
    const std::string callId = IssueCall();
    ASSERT_FALSE(callId.empty());

    const Vantor::AdMgrSSVResult first = Confirm(callId);
    EXPECT_TRUE(first.Succeeded());
    EXPECT_EQ(first.frequency, 4);
    EXPECT_EQ(first.elapse, 60);
    EXPECT_EQ(first.perDay, 1);

    // The repeat uses up no further view: one is still left of two, and the store still counts a
    // single confirmation.
    const Vantor::AdMgrSSVResult second = Confirm(callId);
    EXPECT_FALSE(second.Succeeded());
    EXPECT_EQ(second.message, "call id already confirmed");
    // A refusal still carries the caps, so the client does not fall back to zero.
    EXPECT_EQ(second.frequency, 4);
    EXPECT_EQ(second.perDay, 1);
    EXPECT_EQ(store.ConfirmedCount(), 1);
}

TEST_F(ApiHandlerTest, RefusesUnknownCallsAndCallsOfAnotherDevice) {
    EXPECT_EQ(Confirm("no-such-call").message, "unknown call id");
    const std::string callId = IssueCall("device-1");
    // A refused attempt by another device does not use up the id, so its owner can still confirm
    // it afterwards.
    EXPECT_EQ(Confirm(callId, "device-2").message, "call id belongs to another device");
    EXPECT_TRUE(Confirm(callId, "device-1").Succeeded());
}

TEST_F(ApiHandlerTest, AcceptsAnAllDigitCallIdSentAsANumber) {
    // The empty email is no obstacle either: Reply expects status 200, and the refusal concerns
    // the id alone.
    ASSERT_EQ(store.IssuedCallCount(), 0);
    // Ids the store issues are random hex; a numeric id is what another backend might hand out.
    const Vantor::AdMgrSSVResult result =
        Vantor::DecodeAdMgrSSVResult(Reply(Request("ssv_add", {{"call", "12"}, {"email", ""}}))).value();
    EXPECT_EQ(result.message, "unknown call id");  // read as the text "12", not rejected as malformed
}

TEST_F(ApiHandlerTest, ConfirmsWithAnAllDigitEmailThatTheClientSentAsANumber) {
    const std::string callId = IssueCall();
    // The parameter string "call=<id>&email=123" travels as {"call":"<id>", "email":123}.
    const Vantor::AdMgrSSVResult result =
        Vantor::DecodeAdMgrSSVResult(Reply(Request("ssv_add", {{"call", callId}, {"email", "123"}}))).value();
    EXPECT_TRUE(result.Succeeded()) << result.message;
}

TEST_F(ApiHandlerTest, CapsConfirmedViewsPerDeviceAndDay) {
    // All three calls are issued before any is confirmed, because only confirmed views count
    // against the cap. Confirming a and b takes the views left from 2 to 0, so c is refused
    // although its id is valid.
    const std::string a = IssueCall();
    const std::string b = IssueCall();
    const std::string c = IssueCall();  // three open calls, two views allowed
    EXPECT_TRUE(Confirm(a).Succeeded());
    EXPECT_TRUE(Confirm(b).Succeeded());
    const Vantor::AdMgrSSVResult third = Confirm(c);
    EXPECT_FALSE(third.Succeeded());
    EXPECT_EQ(third.perDay, 0);
    // With no views left, the device is not granted new calls either, while device-2 has its own
    // count.
    EXPECT_FALSE(
        Vantor::DecodeAdMgrCallResult(Reply(Request("ssv_req", {{"sp", "admob"}}))).value().Succeeded());
    EXPECT_TRUE(Confirm(IssueCall("device-2"), "device-2").Succeeded());

    // The next day starts a new count, and c, refused but never confirmed, is still open and now
    // goes through.
    now += DAY;
    EXPECT_TRUE(Confirm(c).Succeeded());
}

TEST_F(ApiHandlerTest, RefusesAVerificationForANetworkThatIsNotConfigured) {
    // Only "admob" and "velox" are configured, so "vu" is refused in a normal reply with an empty
    // id, and no call is recorded.
    const Vantor::AdMgrCallResult result =
        Vantor::DecodeAdMgrCallResult(Reply(Request("ssv_req", {{"sp", "vu"}}))).value();
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(result.callid, "");
    EXPECT_EQ(store.IssuedCallCount(), 0);
}

TEST_F(ApiHandlerTest, AnswersBadRequestsWithAnHttpStatusAndStoresNothing) {
    // Each case starts from the same valid report and changes one thing, so the expected status
    // can be traced to that change.
    const auto with = [&](auto change) {
        ApiRequest request = Request("ad_req_info", {{"sus", "1"}, {"ad", "admob"}});
        change(request);
        return request;
    };
    struct Case {
        const char* name;
        ApiRequest request;
        int status;
    };
    // An unknown api gives not found, a wrong secret or app gives forbidden, and anything
    // malformed gives bad request. The space case stands for form decoding, which turns an
    // unescaped plus of the base64 text into a space.
    const Case cases[] = {
        {"unknown api", with([](ApiRequest& r) { r.api = "game_cheats"; }), HTTP_NOT_FOUND},
        {"wrong secret", with([](ApiRequest& r) { r.secret += "x"; }), HTTP_FORBIDDEN},
        {"empty secret", with([](ApiRequest& r) { r.secret.clear(); }), HTTP_FORBIDDEN},
        {"other app", with([](ApiRequest& r) { r.app = "Other"; }), HTTP_FORBIDDEN},
        {"version not a number", with([](ApiRequest& r) { r.version = "7a"; }), HTTP_BAD_REQUEST},
        {"missing d", with([](ApiRequest& r) { r.data.reset(); }), HTTP_BAD_REQUEST},
        {"d not base64", with([](ApiRequest& r) { r.data = "%%%"; }), HTTP_BAD_REQUEST},
        {"d with a space for a plus", with([](ApiRequest& r) { r.data = "ab c"; }), HTTP_BAD_REQUEST},
        {"d with another key", with([&](ApiRequest& r) {
             // The content is a valid report and the base64 is intact; only the key and iv differ,
             // so this case gets past the encoding and must fail at decryption or on what it
             // yields.
             const BackendSecrets other = GenerateBackendSecrets();
             r.data = Vantor::MessageCipher(other.key, other.iv).Encrypt(R"({"sus":1, "ad":"admob"})");
         }),
         HTTP_BAD_REQUEST},
        {"d not JSON", with([&](ApiRequest& r) { r.data = cipher.Encrypt("sus=1&ad=admob"); }),
         HTTP_BAD_REQUEST},
        {"d a JSON list", with([&](ApiRequest& r) { r.data = cipher.Encrypt("[1]"); }), HTTP_BAD_REQUEST},
        {"sus not 0 or 1",
         with([&](ApiRequest& r) { r.data = cipher.Encrypt(R"({"sus":2, "ad":"admob"})"); }),
         HTTP_BAD_REQUEST},
        {"sus as text", with([&](ApiRequest& r) { r.data = cipher.Encrypt(R"({"sus":"1", "ad":"admob"})"); }),
         HTTP_BAD_REQUEST},
        {"no device", with([](ApiRequest& r) { r.device.clear(); }), HTTP_BAD_REQUEST},
    };
    for (const Case& c : cases) {
        const ApiResponse response = Handler().Handle(c.request);
        EXPECT_EQ(response.status, c.status) << c.name;
        EXPECT_FALSE(cipher.Decrypt(response.body).has_value()) << c.name << ": refusals are plain text";
    }
    // The count has to be read before the last request, which is the unchanged report: it is
    // accepted and stored, showing that the base of the cases was valid.
    EXPECT_EQ(store.AdRequestCount(), 0);
    EXPECT_EQ(Handler().Handle(Request("ad_req_info", {{"sus", "1"}, {"ad", "admob"}})).status, HTTP_OK);
}

TEST_F(ApiHandlerTest, RefusesMalformedVerificationParameters) {
    EXPECT_EQ(Handler().Handle(Request("ssv_req", {{"provider", "admob"}})).status, HTTP_BAD_REQUEST);
    EXPECT_EQ(Handler().Handle(Request("ssv_req", {{"sp", ""}})).status, HTTP_BAD_REQUEST);
    EXPECT_EQ(Handler().Handle(Request("ssv_add", {{"email", "a@b.c"}})).status, HTTP_BAD_REQUEST);
    // The list is encrypted by hand because the request parameters hold plain text values.
    ApiRequest listEmail = Request("ssv_add");
    listEmail.data = cipher.Encrypt(R"({"call":"x", "email":[5]})");
    EXPECT_EQ(Handler().Handle(listEmail).status, HTTP_BAD_REQUEST);
    EXPECT_EQ(store.IssuedCallCount(), 0);
}

TEST_F(ApiHandlerTest, LogNoteMasksTheEmailAndNeverHoldsTheSecret) {
    const std::string callId = IssueCall();
    // Handled directly rather than through Reply, since the note belongs to the response and not
    // to its decrypted body. The part before the @ ends in a two-byte letter and must be masked
    // whole, leaving only the domain.
    const ApiResponse response =
        Handler().Handle(Request("ssv_add", {{"call", callId}, {"email", "jos\xc3\xa9@mail.example.org"}}));
    EXPECT_NE(response.note.find(R"("email":"***@mail.example.org")"), std::string::npos) << response.note;
    EXPECT_EQ(response.note.find("jos"), std::string::npos) << response.note;
    for (const ApiResponse& r : {response, Handler().Handle(Request("game_info"))}) {
        EXPECT_EQ(r.note.find(secrets.secret), std::string::npos) << r.note;
    }
}

}  // namespace
}  // namespace kolibri::devbackend
