// The stands: fills the rows with spectators when the match scene starts (the further the player has come
// in the tournament, the fuller), and makes them cheer or despair after each point.
#pragma once

#include <cstddef>
#include <glm/vec3.hpp>
#include <vector>

#include "match/Crowd.h"
#include "platform/core/Ref.h"
#include "platform/data/Material.h"
#include "platform/data/Prefab.h"

namespace kolibri {

class Animator;

class AudioSource;

class VisitorSpawner : public Crowd {
  public:
    static constexpr const char* MISSING_VISITOR_WARNING = "No visitor template for the stands";
    // Idle variants, animation speeds and the share of hats.
    static constexpr int IDLE_TYPES = 5;
    static constexpr float MIN_BODY_SPEED = 0.75f;
    static constexpr float MAX_BODY_SPEED = 1.2f;
    static constexpr float MIN_EYES_SPEED = 0.85f;
    static constexpr float MAX_EYES_SPEED = 1.15f;
    static constexpr int HAT_ONE_IN = 3;
    // "CheeringType" and "SadType" are 0, 0.5 or 1.
    static constexpr int REACTION_TYPES = 3;
    static constexpr float REACTION_STEP = 0.5f;
    // The stands fill at most one part in this many of the objects a scene can hold.
    static constexpr std::size_t CROWD_SHARE_OF_SCENE = 4;

    Prefab visitor;
    std::vector<Ref<Object>> rows;
    int numRow = 0;
    float space = 0.6f;
    float randomPos = 0.0f;
    glm::vec3 rotation{0.0f};
    float kidSize = 0.7f;
    float kidOffset = 0.0f;
    std::vector<MaterialRef> pants;
    std::vector<MaterialRef> shirts;
    std::vector<MaterialRef> skinTones;
    std::vector<MaterialRef> shoes;
    std::vector<MaterialRef> hats;
    // What the stands sound like when they cheer and when they groan.
    Ref<AudioSource> cheerAudio;
    Ref<AudioSource> sadAudio;

    // Run-time state: one seat in visitorChance stays empty; the body controllers in creation order.
    int visitorChance = 2;
    std::vector<Ref<Animator>> anims;

    template <class F>
    void Fields(F& f) {
        f("visitor", visitor);
        f("rows", rows);
        f("numRow", numRow);
        f("space", space);
        f("randomPos", randomPos);
        f("rotation", rotation);
        f("kidSize", kidSize);
        f("kidOffset", kidOffset);
        f("pants", pants);
        f("shirts", shirts);
        f("skinTones", skinTones);
        f("shoes", shoes);
        f("hats", hats);
        f("cheerAudio", cheerAudio);
        f("sadAudio", sadAudio);
    }

    void Awake() override;
    void Start() override;

    void Cheer() override;
    void Disbelief() override;

  private:
    // numRow, or fewer (said in a line) where the rows would take more than the crowd's share of the scene.
    int SeatsPerRow() const;
    // False when the scene could not take the spectator.
    bool Seat(glm::vec3 rowStart, int seat);
    void React(const char* parameter, const char* trigger);
};

}  // namespace kolibri
