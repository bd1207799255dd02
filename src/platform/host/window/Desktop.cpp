/*
 * Asks SDL and the environment for the user's folders and hands addresses to the system's browser.
 * A missing data folder throws, whereas a missing cache folder gives an empty path that callers
 * must check for.
 */
#include "platform/host/window/Desktop.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace kolibri::app {

std::filesystem::path UserDataFolder() {
    std::unique_ptr<char, decltype(&SDL_free)> pref(SDL_GetPrefPath("Kolibri", "kolibri"), SDL_free);
    if (!pref) throw std::runtime_error(std::string("no user data folder: ") + SDL_GetError());
    // The path copies the characters before pref frees SDL's string.
    return pref.get();
}

std::filesystem::path CacheFolder() {
#if defined(__ANDROID__)
    const char* internal = SDL_AndroidGetInternalStoragePath();
    return internal ? std::filesystem::path(internal) / "cache" : std::filesystem::path();
#else
    const std::filesystem::path own = "kolibri";
    // A relative XDG_CACHE_HOME is ignored, as it would depend on the working directory; HOME is
    // tried next, then SDL's folder.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
        return xdg / own;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / own;
    std::unique_ptr<char, decltype(&SDL_free)> pref(SDL_GetPrefPath("Kolibri", "kolibri"), SDL_free);
    return pref ? std::filesystem::path(pref.get()) / "cache" : std::filesystem::path();
#endif
}

bool OpenUrl(const std::string& url, std::string& reason) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    reason = SDL_GetError();
    return false;
}

}  // namespace kolibri::app
