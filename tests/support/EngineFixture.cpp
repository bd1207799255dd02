// The engine fixture's set-up, stepping and trace reading, compiled once for every test that uses it.
#include "support/EngineFixture.h"

#include "frontend/GameSetup.h"
#include "platform/PlatformComponents.h"
#include "platform/store/FrameCommit.h"

namespace kolibri::test {

// Builds a quiet engine for a test, advances it in frames of fixed length and answers checks from
// the text it traces. Both constructors end in Restart, which tears down the previous engine
// before it builds a new engine, store and tracer and connects them. The engine writes its trace
// into a string stream, and the log and event queries go through Traced, which reads that text
// afresh on each call. Marks and the TakeLog position refer to places in the current trace, so
// they mean nothing after a Restart.
EngineSetup GameAssets(std::uint64_t seed) {
    EngineSetup setup;
    setup.assets = KOLIBRI_ASSETS_DIR;
    setup.seed = seed;
    setup.game = true;
    return setup;
}

// The empty asset path makes Restart use the scratch folder as the root.
EngineSetup GameOnScratch(std::uint64_t seed) {
    EngineSetup setup = GameAssets(seed);
    setup.assets.clear();
    return setup;
}

EngineFixture::EngineFixture() : EngineFixture(EngineSetup{}) {}

EngineFixture::EngineFixture(EngineSetup setup) {
    Restart(std::move(setup));
}

EngineFixture::~EngineFixture() {
    StopEngine();
}

void EngineFixture::StopEngine() {
    // Components may write the store while they go; nobody reads the trace any more.
    if (store) store->SetObserver(nullptr);
    // The engine goes while the store still exists, because its components may use the store until
    // they are destroyed. Resetting an empty pointer does nothing, so a test may call this early
    // and the destructor may call it again.
    engine.reset();
    tracer.reset();
}

void EngineFixture::Restart(EngineSetup setup) {
    StopEngine();
    // Cleared only after the old engine is gone, so whatever it traced on its way out does not
    // show up in the new trace.
    trace.str({});
    taken = 0;
    // These go to the scratch folder even when setup.assets names another root, and the engine is
    // then not started on them.
    for (const auto& [file, text] : setup.files) assets.Write(file, text);
    const std::filesystem::path root = setup.assets.empty() ? assets.Path() : setup.assets;

    engine = std::make_unique<Engine>(root, setup.seed);
    engine->SetQuiet(true);
    engine->GetTrace().SetSink(&trace);
    // Replacing the store drops all earlier settings, so nothing saved before a Restart carries
    // over.
    store = std::make_unique<SettingsStore>(SettingsStore::IN_MEMORY);
    tracer = std::make_unique<StoreTracer>(*engine);
    store->SetObserver(tracer.get());
    engine->SetStore(store.get());
    CommitAtFrameEnd(*engine, *store);
    if (setup.game) {
        ConfigureGame(*engine);
    } else {
        RegisterPlatformComponents(engine->Registry());
        RegisterTestComponents(engine->Registry());
    }
}

// Writes to the scratch folder only, so an engine started on another asset root is not given the
// file.
void EngineFixture::WriteScene(const std::string& name, const std::string& json) const {
    assets.Write("scenes/" + name + ".json", json);
}

void EngineFixture::WriteTemplate(const std::string& path, const std::string& json) const {
    assets.Write("resources/" + path + ".json", json);
}

void EngineFixture::Load(const std::string& scene) {
    engine->Scenes().LoadNow(scene);
    Step();
}

void EngineFixture::Step(int frames, const std::function<void()>& render) {
    for (int i = 0; i < frames; ++i) engine->Step(STEP_SECONDS, render);
}

// Rounds to the nearest whole frame: 0.03 s is 1.8 frames, plus 0.5 gives 2.3, cut to 2. The added
// half also keeps a quotient just under a whole number from losing a frame. Less than half a frame
// runs nothing.
void EngineFixture::RunFor(double seconds) {
    Step(static_cast<int>(seconds / STEP_SECONDS + 0.5));
}

double EngineFixture::Now() const {
    return engine->GetTime().Now();
}

long EngineFixture::Frame() const {
    return engine->GetTime().Frame();
}

Scene& EngineFixture::TheScene() {
    return engine->GetScene();
}

Object& EngineFixture::Find(const std::string& path) {
    Object* o = TheScene().Find(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
}

Object& EngineFixture::Make(const std::string& name, glm::vec3 position, Object* parent) {
    Object& o = TheScene().CreateObject(name, parent);
    o.GetTransform().SetPosition(position);
    return o;
}

Object& EngineFixture::Spawn(const std::string& name, Object* parent) {
    Object& o = TheScene().CreateObject(name, parent);
    o.AddComponent<Recorder>();
    return o;
}

Random EngineFixture::Replay() const {
    return engine->GetRandom();
}

void EngineFixture::Pointer(PointerEvent::Kind kind, glm::vec2 at) {
    engine->GetInput().Queue({kind, at});
}

// Advances the engine by two frames, which checks of time or frame numbers must allow for.
void EngineFixture::Tap(glm::vec2 at) {
    Pointer(PointerEvent::Kind::Down, at);
    Step();
    Pointer(PointerEvent::Kind::Up, at);
    Step();
}

std::size_t EngineFixture::Mark() const {
    return trace.str().size();
}

// The mark is a length in bytes. One that lies past the end, as a mark taken before a Restart can,
// makes substr throw std::out_of_range.
TraceLog EngineFixture::Traced(std::size_t mark) const {
    const std::string text = trace.str();
    return TraceLog(std::string_view(text).substr(mark));
}

std::vector<nlohmann::json> EngineFixture::Events(std::string_view ev, const nlohmann::json& match,
                                                  double from) const {
    return Traced().Of(ev, match, from);
}

std::optional<double> EngineFixture::FirstTime(std::string_view ev, const nlohmann::json& match,
                                               double from) const {
    return Traced().FirstTime(ev, match, from);
}

std::size_t EngineFixture::CountCalls(const std::string& op, double from) const {
    return Events("call", {{"op", op}}, from).size();
}

std::vector<LogLine> EngineFixture::LogLines() const {
    return Traced().LogLines();
}

std::vector<std::string> EngineFixture::LogTexts(std::size_t mark) const {
    return Traced(mark).LogTexts();
}

// Remembers how many log lines it has handed out. If the first call finds 3 lines it returns all
// of them; with 5 lines at the second call it returns those at index 3 and 4.
std::vector<std::string> EngineFixture::TakeLog() {
    const auto lines = LogLines();
    std::vector<std::string> out;
    for (std::size_t i = taken; i < lines.size(); ++i) out.push_back(lines[i].text);
    taken = lines.size();
    return out;
}

// The text must match the whole line. A frame that logged it twice appears twice.
std::vector<long> EngineFixture::FramesOf(const std::string& text) const {
    std::vector<long> out;
    for (const auto& line : LogLines())
        if (line.text == text) out.push_back(line.frame);
    return out;
}

}  // namespace kolibri::test
