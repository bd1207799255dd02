// Turns a figure's animator parameters into clips: triggers start one-shot clips ("Hit right" -> "hit
// right"), bools choose the looping clip ("Moving" true -> "run"), with cross-fades. The mapping is data:
//   { "clips": "animations/humanoid.json", "default": "idle", "fade": 0.15,
//     "triggers": { "Serve": "serve", ... }, "bools": { "Moving": { "true": "run", "false": "idle" } } }
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/anim/ClipLibrary.h"
#include "platform/anim/ClipPlayer.h"

namespace kolibri::anim {

struct ClipControllerData {
    std::shared_ptr<const ClipLibrary> library;
    std::string defaultClip;
    float fade = 0.15f;
    std::map<std::string, std::string> triggers;
    std::map<std::string, std::map<bool, std::string>> bools;

    // Throws DataError naming the file and the field for bad data, unknown fields included.
    static ClipControllerData FromFile(const std::filesystem::path& file,
                                       const std::filesystem::path& assetRoot);
};

class ClipController {
  public:
    explicit ClipController(std::shared_ptr<const ClipControllerData> data);

    void OnTrigger(const std::string& name);
    void OnBool(const std::string& name, bool value);
    void Update(float dt) { player.Update(dt); }
    void Evaluate(Pose& out) const { player.Evaluate(out); }
    void SetSpeed(float speed) { player.SetSpeed(speed); }

  private:
    void Play(const std::string& clip, bool asDefault);

    std::shared_ptr<const ClipControllerData> data;
    ClipPlayer player;
};

}  // namespace kolibri::anim
