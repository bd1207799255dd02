// The persistent helpers: music that moves to the next track scene by scene (and stops with its scene), the
// back key, objects kept across loads, and the account panel's e-mail.
#include <gtest/gtest.h>

#include "frontend/AccountInfo.h"
#include "frontend/MusicPlayer.h"
#include "frontend/Switch_Slide.h"
#include "platform/core/AudioOutput.h"
#include "platform/store/SavedKeys.h"
#include "platform/ui/InputField.h"
#include "support/EngineFixture.h"

namespace kolibri::test {
namespace {

EngineSetup Scratch() {
    EngineSetup setup = GameOnScratch();
    setup.files.emplace_back("build.json", R"({"scenes": ["Three", "Two", "None", "Account", "Switched"]})");
    setup.files.emplace_back("scenes/Three.json", R"({"objects": [{"name": "Music", "components": [
        {"type": "MusicPlayer", "musics": ["a", "b", "c"]}, {"type": "AudioSource"}]}]})");
    setup.files.emplace_back("scenes/Two.json", R"({"objects": [{"name": "Music", "components": [
        {"type": "MusicPlayer", "musics": ["x", "y"]}, {"type": "AudioSource"}]},
        {"name": "Kept", "components": [{"type": "DontDestroyOnLoad"}], "children": [{"name": "Child"}]}]})");
    setup.files.emplace_back("scenes/None.json", R"({"objects": [{"name": "Music", "components": [
        {"type": "MusicPlayer", "musics": []}, {"type": "AudioSource"}]}]})");
    setup.files.emplace_back("scenes/Account.json", R"({"objects": [{"name": "Account", "components": [
        {"type": "AccountInfo", "accountInput": "Account/Panel/Input", "panel": "Account/Panel"}],
        "children": [{"name": "Panel", "active": false, "children": [
            {"name": "Input", "components": [{"type": "InputField"}]}]}]}]})");
    // The music beside the menu's music switch.
    setup.files.emplace_back("scenes/Switched.json", R"({"objects": [{"name": "Music", "components": [
        {"type": "MusicPlayer", "musics": ["a", "b"]}, {"type": "AudioSource"}]},
        {"name": "Switch", "components": [{"type": "Switch_Slide", "setting": "Music"}]}]})");
    return setup;
}

class Voices : public AudioOutput {
  public:
    std::uint64_t Play(const std::string& clip, float, float, bool loop) override {
        playing.push_back(clip + (loop ? " loop" : ""));
        return ++last;
    }
    void Stop(std::uint64_t voice) override { stopped.push_back(voice); }
    void SetListenerVolume(float v) override { volume = v; }
    float volume = 1.0f;
    std::vector<std::string> playing;
    std::vector<std::uint64_t> stopped;
    std::uint64_t last = 0;
};

class PersistentHelpers : public EngineFixture {
  protected:
    PersistentHelpers() : EngineFixture(Scratch()) { engine->SetAudio(&voices); }
    // The engine holds a pointer to voices, and a derived member is destroyed before the base
    // class. Stopping the engine in this body ends its use of the pointer while voices still
    // exists.
    ~PersistentHelpers() override { StopEngine(); }
    Voices voices;
};

TEST_F(PersistentHelpers, EachSceneWithAMusicPlayerPlaysTheNextTrackOnALoop) {
    // The index runs 0, 1, 2 and wraps to 0 on the fourth load. Only voices 1 to 3 are stopped
    // afterwards, because no fifth load ends the fourth scene.
    for (int scene = 0; scene < 4; ++scene) Load("Three");
    EXPECT_EQ(voices.playing, (std::vector<std::string>{"a loop", "b loop", "c loop", "a loop"}));
    // Each track stops with its scene.
    EXPECT_EQ(voices.stopped, (std::vector<std::uint64_t>{1, 2, 3}));
}

// The music obeys the sound switch from its first note, in whatever scene the game starts.
TEST_F(PersistentHelpers, TheMusicStartsAtTheVolumeTheSoundSwitchSays) {
    for (const int saved : {1, 0}) {
        Write(*store, KEY_AUDIO, saved);
        Load("Three");
        EXPECT_FLOAT_EQ(voices.volume, saved == 0 ? 1.0f : 0.0f) << "switch " << saved;
        EXPECT_FLOAT_EQ(engine->ListenerVolume(), saved == 0 ? 1.0f : 0.0f);
    }
}

// The music switch is heard with the press, and a scene that starts with it off stays silent until it goes
// on, in the track that scene took.
TEST_F(PersistentHelpers, TheMusicFollowsItsSwitchAtOnceAndFromTheStartOfAScene) {
    Load("Switched");
    auto& music = Get<MusicPlayer>("Music");
    auto& toggle = Get<Switch_Slide>("Switch");
    EXPECT_FALSE(toggle.isoff) << "a fresh install has the music on";
    EXPECT_EQ(voices.playing, std::vector<std::string>{"a loop"});
    toggle.Switching();
    EXPECT_EQ(Read(*store, KEY_MUSIC), 1);
    EXPECT_EQ(voices.stopped, std::vector<std::uint64_t>{1}) << "stopped in the frame of the press";
    EXPECT_FALSE(music.Playing());
    Step(60);
    toggle.Switching();
    EXPECT_EQ(voices.playing, (std::vector<std::string>{"a loop", "a loop"}));
    EXPECT_TRUE(music.Playing());
    Step(60);
    toggle.Switching();

    // The next scene (or the next run) starts with the music off: the track is taken but not heard.
    voices.playing.clear();
    Load("Switched");
    EXPECT_TRUE(Get<Switch_Slide>("Switch").isoff);
    EXPECT_TRUE(voices.playing.empty());
    EXPECT_FALSE(Get<MusicPlayer>("Music").Playing());
    Get<Switch_Slide>("Switch").Switching();
    EXPECT_EQ(voices.playing, std::vector<std::string>{"b loop"}) << "the scene's own track";
    EXPECT_EQ(Read(*store, KEY_MUSIC), 0);
}

TEST_F(PersistentHelpers, TheSharedIndexWrapsByEachPlayersOwnList) {
    // After x the index is 1, so Three plays b again and leaves 2; Two wraps that to x, and its
    // second load plays y at index 1.
    for (const char* scene : {"Three", "Three", "Two", "Three", "Two", "Two"}) Load(scene);
    // Three leaves the index at 2; Two wraps it to its own length: 2 % 2 = 0.
    EXPECT_EQ(voices.playing,
              (std::vector<std::string>{"a loop", "b loop", "x loop", "b loop", "x loop", "y loop"}));
}

TEST_F(PersistentHelpers, AnEmptyListPlaysNothingAndKeepsTheIndex) {
    Load("Three");
    // A reset here would make the last load play a again, and an advance would make it play c; b
    // shows that the index stayed at 1.
    Load("None");
    Load("Three");
    EXPECT_EQ(voices.playing, (std::vector<std::string>{"a loop", "b loop"}));
}

TEST_F(PersistentHelpers, TheBackKeyQuits) {
    Load("Three");
    Pointer(PointerEvent::Kind::Back, {});
    Step();
    EXPECT_TRUE(engine->QuitRequested());
}

TEST_F(PersistentHelpers, AMarkedObjectAndItsChildrenSurviveSceneLoads) {
    Load("Two");
    Load("Three");
    Load("Three");
    // Kept appears only in the JSON of Two, so finding its child after two loads of Three proves
    // it was carried over. Only the parent bears the marker; the child survives through it.
    EXPECT_NO_THROW(Find("Kept/Child"));
}

TEST_F(PersistentHelpers, TheAccountPanelShowsAndSavesTheEmailAsTyped) {
    Load("Account");
    auto& account = Get<AccountInfo>("Account");
    auto& input = Get<InputField>("Account/Panel/Input");
    account.Show();
    EXPECT_TRUE(Find("Account/Panel").ActiveSelf());
    EXPECT_EQ(input.text, "");
    // The first value has outer spaces, a quote and separators that trimming or escaping would
    // alter. The empty one comes second, so it must replace a stored address and still count as a
    // present key.
    for (const std::string typed : {"  a&b=c\"d@x.com ", ""}) {
        input.text = typed;
        account.OnOK();
        EXPECT_FALSE(Find("Account/Panel").ActiveSelf());
        EXPECT_TRUE(store->HasKey("email"));
        EXPECT_EQ(store->GetString("email"), typed);
        // Overwriting the field makes the next check meaningful: the text can only match again if
        // Show reads it back from the store.
        input.text = "something else";
        account.Show();
        EXPECT_EQ(input.text, typed);
    }
    EXPECT_FALSE(Events("flush").empty());
}

}  // namespace
}  // namespace kolibri::test
