// Application services the game asks of the platform: open an address in the browser or store, quit.
#pragma once

#include <string>

namespace kolibri {

class AppServices {
  public:
    virtual ~AppServices() = default;
    virtual void OpenUrl(const std::string& url) = 0;
    virtual void Quit() = 0;
};

}  // namespace kolibri
