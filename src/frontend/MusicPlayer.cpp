#include "frontend/MusicPlayer.h"

#include "platform/app/AppServices.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/store/SavedKeys.h"
#include "platform/store/SettingsStore.h"

namespace kolibri {

MusicRotation& MusicRotation::Of(Scene& scene) {
    for (const auto& object : scene.Objects())
        if (auto* rotation = object->GetComponent<MusicRotation>(); rotation && !object->IsDestroyed())
            return *rotation;
    // Kept across scene loads, so the index outlives the scene that first asked for it.
    Object& holder = scene.CreateObject("Music rotation");
    scene.DontDestroyOnLoad(holder);
    return holder.AddComponent<MusicRotation>();
}

void MusicPlayer::Start() {
    // The sound switch is heard from the first note of every scene, whichever scene the game starts in:
    // the music and the sounds share the listener's volume.
    if (GetEngine().HasStore())
        GetEngine().SetListenerVolume(Read(GetEngine().Store(), KEY_AUDIO) == 0 ? 1.0f : 0.0f);
    auto* source = GetObject().GetComponent<AudioSource>();
    if (!source || musics.empty()) return;
    MusicRotation& rotation = MusicRotation::Of(GetScene());
    // Players of other scenes may hold longer lists: the shared index is wrapped by this one's length.
    const int count = static_cast<int>(musics.size());
    const int track = ((rotation.musicIndex % count) + count) % count;
    source->clip = musics[static_cast<std::size_t>(track)];
    source->loop = true;
    rotation.musicIndex = track + 1 == count ? 0 : track + 1;
    hasTrack = true;
    FollowSwitch();
}

bool MusicPlayer::MusicOn(Engine& engine) {
    return !engine.HasStore() || Read(engine.Store(), KEY_MUSIC) == 0;
}

void MusicPlayer::FollowSwitch() {
    auto* source = GetObject().GetComponent<AudioSource>();
    // Before its start the player has no track yet; it follows the switch when it starts.
    if (!source || !hasTrack) return;
    const bool on = MusicOn(GetEngine());
    if (on == playing) return;
    if (on)
        source->Play();
    else
        source->Stop();
    playing = on;
}

void MusicPlayer::FollowSwitch(Scene& scene) {
    for (const auto& object : scene.Objects())
        if (auto* player = object->GetComponent<MusicPlayer>(); player && !object->IsDestroyed())
            player->FollowSwitch();
}

void MusicPlayer::Update() {
    if (!GetEngine().GetInput().BackPressed()) return;
    if (auto* app = GetEngine().Service<AppServices>()) app->Quit();
    GetEngine().RequestQuit();
}

}  // namespace kolibri
