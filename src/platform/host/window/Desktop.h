// What the desktop gives the program besides its window: a folder for the user's data and the browser.
#pragma once

#include <filesystem>
#include <string>

namespace kolibri::app {

// The platform's folder for this program's data, made if missing. Throws std::runtime_error without one.
std::filesystem::path UserDataFolder();

// Opens the address in the browser (or the store); false with the reason when the desktop cannot.
bool OpenUrl(const std::string& url, std::string& reason);

}  // namespace kolibri::app
