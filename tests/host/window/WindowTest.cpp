// Opening a window where there is no display must fail with a readable reason, not a crash; the cache
// folder follows the desktop's settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/host/window/Desktop.h"
#include "platform/host/window/Window.h"

namespace kolibri::app {
namespace {

// Sets (or without a value, clears) an environment variable for the scope of a test.
class ScopedEnv {
  public:
    explicit ScopedEnv(const char* name, const char* value = nullptr) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Window, WithoutAUsableDisplayThrowsAnErrorNamingTheCause) {
    const ScopedEnv driver("SDL_VIDEODRIVER", "no-such-display-driver");
    try {
        const Window window;
        FAIL() << "a window opened without a display";
    } catch (const WindowError& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find("cannot open a window"), std::string::npos) << text;
        EXPECT_NE(text.find("no-such-display-driver"), std::string::npos) << text;
    }
}

TEST(Window, WhenSdlCanOnlyFallBackToOffscreenItReportsTheMissingDisplay) {
    const ScopedEnv driver("SDL_VIDEODRIVER");
    const ScopedEnv x11("DISPLAY");
    const ScopedEnv wayland("WAYLAND_DISPLAY");
    try {
        const Window window;
        FAIL() << "a window opened without a display";
    } catch (const WindowError& error) {
        EXPECT_NE(std::string(error.what()).find("no video display"), std::string::npos) << error.what();
    }
}

TEST(Desktop, TheCacheFolderIsTheUsersCacheSettingOrBelowTheHomeFolder) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // A relative XDG_CACHE_HOME is to be ignored, as the desktop's rules say.
    const Case cases[] = {{"/var/cache/someone", "/home/someone", "/var/cache/someone/kolibri"},
                          {nullptr, "/home/someone", "/home/someone/.cache/kolibri"},
                          {"relative/cache", "/home/someone", "/home/someone/.cache/kolibri"}};
    for (const Case& c : cases) {
        const ScopedEnv xdg("XDG_CACHE_HOME", c.xdg);
        const ScopedEnv home("HOME", c.home);
        EXPECT_EQ(CacheFolder(), std::filesystem::path(c.expected)) << (c.xdg ? c.xdg : "no XDG_CACHE_HOME");
    }
}

}  // namespace
}  // namespace kolibri::app
