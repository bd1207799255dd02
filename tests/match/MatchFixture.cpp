// The match fixture's scene loading and lookups.
#include "match/MatchFixture.h"

#include "match/Ball.h"
#include "match/GameManager.h"
#include "match/Opponent.h"
#include "match/Player.h"

namespace kolibri::test {

// Starts the engine fixture on the game's assets and adds typed lookups for the manager and
// figures; LoadRally goes on to load the match and have the manager serve.
MatchFixture::MatchFixture() : EngineFixture(GameAssets()) {}

void MatchFixture::Load(const std::string& scene) {
    EngineFixture::Load(scene);
}

Ball* MatchFixture::LoadRally() {
    Load();
    // Raised before the serve, so that points scored during a test don't end the match.
    Manager().pointsToWin = 99;
    ThePlayer().showBar = false;
    Manager().Serve();
    return Manager().ballScript.Get();
}

GameManager& MatchFixture::Manager() {
    return The<GameManager>();
}
Player& MatchFixture::ThePlayer() {
    return The<Player>();
}
Opponent& MatchFixture::TheOpponent() {
    return The<Opponent>();
}

}  // namespace kolibri::test
