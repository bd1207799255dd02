// Simple flat icons drawn with primitives, so buttons need no image files: the game's (pause, play, sound,
// vibration, home, character, diamond) and the menu's (arrows, marks, section and item symbols; the list is
// in UiIcons.cpp). Each fills the square box it is given.
#pragma once

#include <imgui.h>

#include <string_view>
#include <vector>

#include "platform/ui/UiRect.h"

namespace kolibri {

std::vector<std::string_view> IconNames();
// False for a name it does not know (nothing is drawn).
bool DrawIcon(ImDrawList& list, std::string_view name, const UiRect& box, ImU32 color);

}  // namespace kolibri
