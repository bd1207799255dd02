// Background music: each scene's music player plays the next track of its list, looping, and the back key
// quits the application. The track index is shared by every music player of the run. The saved music
// switch decides whether the track is heard: a player whose scene starts with the music off takes its
// track all the same and plays it once the switch goes on.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace kolibri {

// The run's shared track index, on a persistent object of its own so that it lives exactly as long as the
// run (every start of the application begins with track 0).
class MusicRotation : public Component {
  public:
    int musicIndex = 0;

    template <class F>
    void Fields(F&) {}

    // The run's rotation, made on first use.
    static MusicRotation& Of(Scene& scene);
};

class MusicPlayer : public Component {
  public:
    std::vector<std::string> musics;  // clip names

    template <class F>
    void Fields(F& f) {
        f("musics", musics);
    }

    void Start() override;
    void Update() override;

    // Plays or stops this player's track as the saved music switch now stands.
    void FollowSwitch();
    // Every music player of the scene follows the switch, which has just changed.
    static void FollowSwitch(Scene& scene);
    // The saved music switch: on unless stored off (and on with no store at all).
    static bool MusicOn(Engine& engine);

    bool Playing() const { return playing; }

  private:
    bool hasTrack = false;  // the scene's track is chosen (at start)
    bool playing = false;
};

}  // namespace kolibri
