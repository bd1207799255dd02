// Turns a figure's animator parameters into clips: triggers start one-shot clips ("Hit right" -> "hit
// right"), bools choose the looping clip ("Moving" true -> "run"), with cross-fades. A clip name may be a
// choice that another parameter settles: a bool picks one of two clips, an integer indexes a list, a float
// from 0 to 1 spreads over a list. The mapping is data:
//   { "clips": "animations/humanoid.json", "default": "idle", "fade": 0.15,
//     "triggers": { "Serve": "serve", ... }, "bools": { "Moving": { "true": "run", "false": "idle" } },
//     "choices": { "run": { "by": "Right", "clips": { "true": "run right", "false": "run left" } },
//                  "seated": { "by": "Type", "clips": ["sit", "sit lean"] } } }
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/ClipLibrary.h"
#include "platform/anim/ClipPlayer.h"

namespace kolibri::anim {

// A clip settled by one parameter when it is played.
struct ClipChoice {
    std::string parameter;
    std::vector<std::string> clips;  // a bool's false, true; or an integer's or a float's list
    bool byBool = false;
};

struct ClipControllerData {
    std::shared_ptr<const ClipLibrary> library;
    std::string defaultClip;
    float fade = 0.15f;
    std::map<std::string, std::string> triggers;
    std::map<std::string, std::map<bool, std::string>> bools;
    std::map<std::string, ClipChoice> choices;
    // A clip the controller plays animates its object's scale, so the animator applies the pose's scale.
    bool scalesObject = false;

    // The clip library a controller names, by its file; controllers that share a library may share it.
    using LibraryLoader = std::function<std::shared_ptr<const ClipLibrary>(const std::filesystem::path&)>;
    // Throws DataError naming the file and the field for bad data, unknown fields included. Without a
    // loader, the library file is read for this controller alone.
    static ClipControllerData FromFile(const std::filesystem::path& file,
                                       const std::filesystem::path& assetRoot,
                                       const LibraryLoader& library = {});
};

class ClipController {
  public:
    explicit ClipController(std::shared_ptr<const ClipControllerData> data);

    void OnTrigger(const std::string& name);
    void OnBool(const std::string& name, bool value);
    // Integers and floats only settle choices.
    void OnInteger(const std::string& name, int value);
    void OnFloat(const std::string& name, float value);
    void Update(float dt) { player.Update(dt); }
    void Evaluate(Pose& out, JointMask joints = ALL_JOINTS) const { player.Evaluate(out, joints); }
    void SetSpeed(float speed) { player.SetSpeed(speed); }

    // The clip a name stands for with the parameters as they are now.
    const std::string& Resolve(const std::string& name) const;
    const Clip* Current() const { return player.Current(); }
    bool ScalesObject() const { return data->scalesObject; }
    const ClipPlayer& Player() const { return player; }

  private:
    void Play(const std::string& name, bool asDefault);
    // A looping clip chosen by `parameter` is chosen again when the parameter changes.
    void Reconsider(const std::string& parameter);

    std::shared_ptr<const ClipControllerData> data;
    ClipPlayer player;
    struct Value {
        float value = 0.0f;
        bool whole = false;  // an integer (or a bool): it indexes a list instead of spreading over it
    };
    void Set(const std::string& name, Value value);

    std::map<std::string, Value, std::less<>> values;
    std::string defaultName;  // the looping clip's name before its choice was settled
};

}  // namespace kolibri::anim
