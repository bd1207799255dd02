// Opening a window where there is no display must fail with a readable reason, not a crash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/app/Window.h"

namespace kolibri::app {
namespace {

// Points SDL at a video driver that does not exist, so that opening a window fails even on a
// machine with a display, and puts the variable back when the test ends.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied before setenv, which may invalidate the text getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    // Empty if the variable was not set; the destructor then removes it rather than leaving a
    // blank value.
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

}  // namespace
}  // namespace kolibri::app
