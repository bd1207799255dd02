// Renders the game's sound clips from recipes (assets/sounds/clips.json) at load time; no audio files ship.
// Rendering is deterministic: the same recipe and seed give the same samples on every run.
#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/ClipRecipe.h"
#include "platform/audio/Pcm.h"

namespace kolibri::audio {

class ClipSynth {
  public:
    explicit ClipSynth(std::vector<ClipRecipe> recipes);

    // Throws std::runtime_error naming the file (and clip, layer, field) when it can't be read or is wrong.
    static ClipSynth FromFile(const std::filesystem::path& file);
    static ClipSynth FromJson(const nlohmann::json& root, std::string_view source);

    std::vector<std::string> Names() const;
    const ClipRecipe* Find(std::string_view name) const;

    // Throws std::out_of_range for a name the recipes don't have.
    Pcm Synthesize(std::string_view name) const;

    static Pcm Render(const ClipRecipe& recipe);

  private:
    std::vector<ClipRecipe> recipes_;
};

}  // namespace kolibri::audio
