// Figures of the result scene are made from the match templates: these helpers create one at a place
// with its match behaviour switched off, give it another animation controller and quieten its effects.
#pragma once

#include <string>

#include "match/LoadCharacters.h"

namespace kolibri {

class Animator;
class Engine;
class Object;

namespace still_figure {

// The match's figure templates and their one warning.
inline constexpr const char* PLAYER_PREFAB = LoadCharacters::PLAYER_PREFAB_PATH;
inline constexpr const char* OPPONENT_PREFAB = LoadCharacters::OPPONENT_PREFAB_PATH;
inline constexpr const char* MISSING_PREFAB_WARNING = LoadCharacters::MISSING_PREFAB_WARNING;

// Both figure templates exist.
bool TemplatesExist(Engine& engine);
// A copy of `prefab` at `place` (position and rotation; the origin without a place), or null when it fails.
Object* Create(Engine& engine, const std::string& prefab, const Object* place);
// Switches the figure's Player or Opponent off and stops its dust.
void SwitchOffPlay(Object& figure);
// The figure's animator with `controller` in place of its match clips; null when it has none.
Animator* GiveController(Object& figure, const std::string& controller);

}  // namespace still_figure
}  // namespace kolibri
