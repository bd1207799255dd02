/*
 * Wraps two SDL desktop calls, reporting failure by exception for the data folder and by a
 * returned reason for the browser.
 */
#include "platform/host/window/Desktop.h"

#include <SDL.h>

#include <memory>
#include <stdexcept>

namespace kolibri::app {

std::filesystem::path UserDataFolder() {
    // SDL allocates this string, so it must be released with SDL_free.
    std::unique_ptr<char, decltype(&SDL_free)> pref(SDL_GetPrefPath("Kolibri", "kolibri"), SDL_free);
    if (!pref) throw std::runtime_error(std::string("no user data folder: ") + SDL_GetError());
    return pref.get();
}

bool OpenUrl(const std::string& url, std::string& reason) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    reason = SDL_GetError();
    return false;
}

}  // namespace kolibri::app
