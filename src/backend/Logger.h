// The diagnostic log of the ad and backend layer: every line goes to the console log and, once a Logger
// has started, onto its hidden on-screen panel, which testers open with 21 quick taps in test mode.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Messages.h"
#include "platform/core/Ref.h"
#include "platform/core/Singleton.h"

namespace kolibri {
class Label;
}

namespace Vantor {

class Logger : public kolibri::Component, public kolibri::Singleton<Logger> {
  public:
    kolibri::Ref<kolibri::Label> errorLog;
    kolibri::Ref<kolibri::Object> logMenu;
    int touchCount = 0;
    float touchTimer = 0.0f;

    // Hours of play must not grow the on-screen text without bound; the console keeps every line.
    static constexpr std::size_t PANEL_TEXT_LIMIT = 64 * 1024;
    static constexpr int TAPS_TO_TOGGLE = 21;
    static constexpr float TAP_GAP = 1.0f;

    template <class F>
    void Fields(F& f) {
        f("errorLog", errorLog);
        f("logMenu", logMenu);
    }

    static void Methods(kolibri::MethodTable<Logger>& m) {
        m("ShowLog", &Logger::ShowLog);
        m("Clear", &Logger::Clear);
    }

    // Console (and trace, and quiet mode) first; then the panel, if a Logger runs. Safe before any Logger
    // exists, or any engine.
    static void Log(const std::string& error);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowLog(bool show);
    void Clear();
    // Test mode comes with the backend's ad configuration; until then the tap toggle stays off.
    void SetTestMode(bool on) { testMode = on; }

  private:
    void Append(const std::string& line);
    bool testMode = false;
};

}  // namespace Vantor
