// The floating power-up: a shot of the player that passes through it turns the ball into a fireball,
// and the power-up is used up. A ball the opponent hit last passes through it and leaves it standing.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kolibri {

class Player;
class PowerupBallSpawner;

class PowerupBall : public Component {
  public:
    Ref<Player> player;
    Ref<PowerupBallSpawner> spawner;

    template <class F>
    void Fields(F&) {}

    void Start() override;
    void OnTriggerEnter(Object& other) override;

    void SetSpawner(PowerupBallSpawner* s) { spawner = s; }
};

}  // namespace kolibri
