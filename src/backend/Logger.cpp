#include "backend/Logger.h"

#include <iostream>

#include "backend/protocol/LogMask.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Label.h"

namespace Vantor {

void Logger::Log(const std::string& error) {
    // Every line of the ad and backend layer, wherever it goes: no player's e-mail address in clear.
    const std::string line = MaskEmails(error);
    if (!instance) {
        // No panel yet: the engine's console (stderr unless quiet, and the trace), or stderr without one.
        if (kolibri::ConsoleLog::instance)
            kolibri::ConsoleLog::instance->Log(line);
        else
            std::cerr << line << '\n';
        return;
    }
    instance->GetEngine().Log(line);
    instance->Append(line);
}

void Logger::Awake() {
    // The log and its panel outlive the first scene; re-entering that scene keeps the running one.
    KeepOnlyOne();
}

void Logger::Start() {
    Claim();
}

void Logger::OnDestroy() {
    Release();
}

void Logger::Append(const std::string& line) {
    if (!errorLog) return;
    std::string text = errorLog->text + "\n>> " + line;
    if (text.size() > PANEL_TEXT_LIMIT) {
        // Drop the oldest whole lines.
        const auto cut = text.find('\n', text.size() - PANEL_TEXT_LIMIT);
        text.erase(0, cut == std::string::npos ? text.size() - PANEL_TEXT_LIMIT : cut);
    }
    // Written straight to the label: every line is already in the trace as a "log" line.
    errorLog->text = std::move(text);
}

void Logger::Update() {
    if (!testMode) return;
    const float now = static_cast<float>(GetEngine().GetTime().Now());
    if (GetEngine().GetInput().PointerReleased()) {
        touchTimer = now + TAP_GAP;
        if (++touchCount >= TAPS_TO_TOGGLE) {
            if (logMenu) ShowLog(!logMenu->ActiveSelf());
            touchCount = 0;
        }
    }
    if (touchTimer < now) touchCount = 0;
}

void Logger::ShowLog(bool show) {
    if (logMenu) logMenu->SetActive(show);
}

void Logger::Clear() {
    if (errorLog) errorLog->SetText("");
}

}  // namespace Vantor
