// Background music: each scene's music player plays the next track of its list, looping, and the back key
// quits the application. The track index is shared by every music player of the run.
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
};

}  // namespace kolibri
