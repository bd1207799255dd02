// Opening a window where there is no display must fail with a readable reason, not a crash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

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

}  // namespace
}  // namespace kolibri::app
