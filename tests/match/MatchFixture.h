// The match scene of the real assets on the engine fixture, with shortcuts to its manager and figures.
#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "support/EngineFixture.h"

namespace kolibri {
class Ball;
class GameManager;
class Opponent;
class Player;
}  // namespace kolibri

namespace kolibri::test {

class MatchFixture : public EngineFixture {
  protected:
    inline static const glm::vec2 TOUCH{270.0f, 700.0f};  // a point on the player's side of the screen

    MatchFixture();

    void Load(const std::string& scene = "Match");
    // A match in rally state with a fresh ball from the manager's serve and no point target in reach.
    Ball* LoadRally();

    GameManager& Manager();
    Player& ThePlayer();
    Opponent& TheOpponent();
};

}  // namespace kolibri::test
