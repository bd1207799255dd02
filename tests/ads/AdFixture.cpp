// The ad fixture's assets, start-up and helpers.
#include "ads/AdFixture.h"

#include <stdexcept>
#include <utility>

#include "backend/Server.h"
#include "platform/core/ComponentRegistry.h"

namespace kolibri::test {

namespace {

// KEYS and FIELDS run in parallel: entry i of one belongs to entry i of the other, as "vu" does to
// "vungleTemplate". WriteAssets walks both by the length of KEYS, so a network must be added to
// both at the same place.
const char* const KEYS[] = {"admob", "velox", "adcol", "adlov", "is", "vu", "fb"};
const char* const FIELDS[] = {"adMobTemplate",      "veloxTemplate",  "adColonyTemplate", "appLovingTemplate",
                              "ironSourceTemplate", "vungleTemplate", "facebookTemplate"};

// Every network's own adapter, as the game's templates have them.
const std::pair<std::string, std::string> NETWORK_TEMPLATES[] = {
    {"Ads/AdMob", "AdMobUnit"},   {"Ads/AppLovin", "AppLovUnit"},   {"Ads/IronSource", "IronSourceUnit"},
    {"Ads/Vungle", "vungleUnit"}, {"Ads/AdColony", "AdColonyUnit"}, {"Ads/AudienceNetwork", "FaceBookAdUnit"},
    {"Ads/Velox", "EngineAdUnit"}};

// The build list names the scene "Ads" before its file exists; WriteAssets writes it later, ahead
// of the first load.
EngineSetup AdScene() {
    EngineSetup setup = GameOnScratch();
    setup.files.emplace_back("build.json", R"({"scenes": ["Ads"]})");
    return setup;
}

}  // namespace

// The base class takes the data before the scripted failure, so a throwing fake already has its
// unit data. The throw also skips startsLoaded.
void FakeUnit::Initialize(Vantor::AdUnitData d) {
    AdUnit::Initialize(std::move(d));
    if (initThrows) throw std::runtime_error("the fake SDK refuses to start");
    if (startsLoaded) SetLoaded(true);
}

// Logged before the throw, so a test can see the failed attempt too.
void FakeUnit::Call(const char* what, Vantor::AdTypes type, bool fails) {
    GetEngine().Log("Fake " + Name() + " " + what + " " + std::string(Vantor::ToString(type)));
    if (fails) throw std::runtime_error("fake failure");
}

// Ids are built from the name unless the entry gives its own: "admob" becomes "admob-b", "admob-i"
// and "admob-r". A unit without a banner gets an empty banner id, and a set reward replaces that
// id whole, with no suffix.
std::string AdConfigJson(const AdConfig& c) {
    nlohmann::ordered_json units = nlohmann::ordered_json::array();
    for (const UnitEntry& u : c.units) {
        const std::string ids = u.ids.empty() ? u.name : u.ids;
        units.push_back({{"app", "app-" + u.name},
                         {"name", u.name},
                         {"banner", u.banner ? ids + "-b" : ""},
                         {"interstitial", ids + "-i"},
                         {"reward", u.reward.empty() ? ids + "-r" : u.reward},
                         {"rewardID", ""},
                         {"enabled", u.enabled},
                         {"percent", 100},
                         {"testOnly", u.testOnly}});
    }
    return nlohmann::ordered_json{
        {"success", c.success},     {"message", ""},      {"path", ""},         {"enabled", c.enabled},
        {"frequency", c.frequency}, {"elapse", c.elapse}, {"perDay", c.perDay}, {"ipRating", c.ipRating},
        {"testMode", c.testMode},   {"units", units}}
        .dump();
}

// The component types are registered here because the scene written later names them. "game_ads"
// gets no reply yet: Start sets it from the test's configuration.
AdFixture::AdFixture(const std::string& policy) : BackendSceneFixture(AdScene()) {
    engine->Registry().Add<FakeUnit>("FakeUnit");
    engine->Registry().Add<AdReceiver>("AdReceiver");
    sandbox.emplace(*engine, adsdk::ParseAdPolicy(policy), 11);
    engine->Provide<adsdk::AdSandbox>(&*sandbox);
    backend.emplace(harness);
    backend->Reply("ssv_req", R"({"success":"yes","callid":"c1"})");
    backend->Reply("ssv_add", R"({"success":"yes","frequency":5,"elapse":30,"perDay":9})");
    backend->Reply("ad_req_info", R"({"success":"yes"})");
}

void AdFixture::UsePolicy(const std::string& policy) {
    // The old sandbox goes first, since its end hands things back to the engine and must not undo
    // what the new one sets up.
    sandbox.reset();
    sandbox.emplace(*engine, adsdk::ParseAdPolicy(policy), 11);
    engine->Provide<adsdk::AdSandbox>(&*sandbox);
}

// The backend is a member and is destroyed only after this body, so it is still there while the
// engine stops.
AdFixture::~AdFixture() {
    sandbox.reset();  // it hands the pointer and the sound back to the engine it serves
    StopEngine();
}

// The JSON is put together as text, so fakeFields, managerFields and extraObjects must hold valid
// fragments without a leading comma. Whatever a test sets in them has to be set before Start calls
// this.
void AdFixture::WriteAssets() {
    std::string fields = R"("adUI": )" + std::string(overlay ? R"("Overlay")" : "null");
    for (std::size_t i = 0; i < std::size(KEYS); ++i) {
        const std::string key = KEYS[i];
        const auto chosen = templates.find(key);
        // By default "vu" leads to "Ads/Fake vu"; an entry in templates can send it to a real
        // adapter such as "Ads/Vungle". The fake template is written in either case.
        const std::string path = chosen != templates.end() ? chosen->second : "Ads/Fake " + key;
        fields += ", \"" + std::string(FIELDS[i]) + "\": \"" + path + "\"";
        const auto extra = fakeFields.find(key);
        WriteTemplate("Ads/Fake " + key, R"({"name": "Fake )" + key +
                                             R"(", "components": [{"type": "FakeUnit")" +
                                             (extra == fakeFields.end() ? "" : ", " + extra->second) + "}]}");
    }
    if (!managerFields.empty()) fields += ", " + managerFields;
    // The same overlay flag decides this child and the adUI field above, so the manager never
    // names an overlay that its template lacks.
    const std::string overlayChild = R"(, "children": [{"name": "Overlay", "components": [
        {"type": "AdUI", "bk": "Overlay", "loader": "Overlay/Loader"}, {"type": "Image", "color": [0, 0, 0, 0]}],
        "children": [{"name": "Loader", "components": []}]}])";
    // substr(4) cuts off "Ads/", so "Ads/Vungle" yields an object named "Vungle".
    for (const auto& [path, type] : NETWORK_TEMPLATES)
        WriteTemplate(path,
                      R"({"name": ")" + path.substr(4) + R"(", "components": [{"type": ")" + type + "\"}]}");
    WriteTemplate("Ads/Ad manager", R"({"name": "Ad manager", "components": [{"type": "AdManager", )" +
                                        fields + R"(}, {"type": "DontDestroyOnLoad"}])" +
                                        (overlay ? overlayChild : "") + "}");
    WriteScene("Ads", R"({"objects": [
        {"name": "Logger", "components": [{"type": "Logger"}]},
        {"name": "Server", "components": [{"type": "Server"}]},
        {"name": "Ad loader", "components": [{"type": "AdLoader", "template": "Ads/Ad manager"}]},
        {"name": "Receiver", "components": [{"type": "AdReceiver"}]})" +
                          (extraObjects.empty() ? "" : ", " + extraObjects) + "]}");
}

// Files and reply are in place before the load, because the scene may ask for them as soon as it
// runs. A failed assertion returns from here only, not from the test.
void AdFixture::Start(const AdConfig& config) {
    WriteAssets();
    backend->Reply("game_ads", AdConfigJson(config));
    Load("Ads");
    ASSERT_TRUE(
        StepUntil([&] { return Vantor::AdManager::instance && Vantor::AdManager::instance->curAdData; }));
    // Without ad units there is no wait for resetTimer, so a test of such a configuration gets
    // control back at this point.
    if (!Manager().curAdUnits) return;
    ASSERT_TRUE(StepUntil([&] { return Manager().resetTimer > 0.0; }));
}

// Uses the files and the reply of the earlier Start and does not wait for the manager; the test
// steps on by itself.
void AdFixture::LoadAgain() {
    Load("Ads");
}

Vantor::AdManager& AdFixture::Manager() {
    if (!Vantor::AdManager::instance) throw std::runtime_error("no ad manager");
    return *Vantor::AdManager::instance;
}

// The cast gives null for an empty slot and for a real adapter alike, and both end in the
// exception.
FakeUnit& AdFixture::Unit(int slot) {
    auto* unit = dynamic_cast<FakeUnit*>(Manager().GetAdUnit(slot));
    if (!unit) throw std::runtime_error("no fake adapter in slot " + std::to_string(slot));
    return *unit;
}

// A template written without an overlay counts as not showing one.
bool AdFixture::OverlayUp() {
    Object* o = TheScene().Find("Ad manager/Overlay");
    return o && o->ActiveSelf();
}

// The whole line has to match, and only lines logged after the mark are looked at.
bool AdFixture::StepUntilLogged(const std::string& text, std::size_t mark) {
    return StepUntil([&] {
        for (const auto& line : LogTexts(mark))
            if (line == text) return true;
        return false;
    });
}

void AdFixture::Wait(double seconds) {
    // The small allowance keeps rounding in the summed frame times from costing one frame more.
    const double until = Now() + seconds - 1e-6;
    // Frames pause only while a transfer is under way, so long waits stay quick.
    while (Now() < until) {
        // While a request is out, stepping goes through StepUntil, which gives the transfer time
        // to finish. It also ends at the deadline, so a reply that never comes cannot prolong the
        // wait.
        if (Vantor::Server::instance && Vantor::Server::instance->InFlight() > 0)
            StepUntil([&] { return Vantor::Server::instance->InFlight() == 0 || Now() >= until; });
        else
            Step();
    }
}

std::vector<nlohmann::json> AdFixture::Params(const std::string& api, std::size_t mark) const {
    std::vector<nlohmann::json> out;
    // The trace holds the parameters as a string of JSON, hence the second parse. A request
    // without any still adds a null entry, so positions in the result match the order of requests.
    for (const auto& e : Traced(mark).Of("http", {{"api", api}}))
        out.push_back(e["params"].is_null() ? nlohmann::json()
                                            : nlohmann::json::parse(e["params"].get<std::string>()));
    return out;
}

std::vector<std::string> AdFixture::LogsStartingWith(const std::string& prefix, std::size_t mark) const {
    std::vector<std::string> out;
    // Searching backwards from position 0 can match only at the start of the line, which makes
    // this a prefix test.
    for (const auto& line : LogTexts(mark))
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

}  // namespace kolibri::test
