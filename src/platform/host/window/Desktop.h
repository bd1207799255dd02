// What the desktop gives the program besides its window: folders for the user's data and for what can be
// made again, and the browser.
#pragma once

#include <filesystem>
#include <string>

namespace kolibri::app {

// The platform's folder for this program's data, made if missing. Throws std::runtime_error without one.
std::filesystem::path UserDataFolder();

// The platform's folder for files this program can make again (the user's cache, $XDG_CACHE_HOME on
// Linux), not made yet; empty when the platform names none.
std::filesystem::path CacheFolder();

// Opens the address in the browser (or the store); false with the reason when the desktop cannot.
bool OpenUrl(const std::string& url, std::string& reason);

}  // namespace kolibri::app
