#include "backend/Loader.h"

#include "backend/Logger.h"
#include "backend/Server.h"
#include "backend/UpdateLink.h"
#include "backend/protocol/ReplyDecoder.h"
#include "platform/app/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/store/SavedKeys.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Label.h"

namespace Vantor {

namespace {
constexpr const char* YES = "yes";
constexpr const char* LOADING = "Loading...";
}  // namespace

void Loader::Start() {
    ShowButtons(false, false, false);
    // Start only raises the flag; Update clears it before calling CheckServer, so the automatic
    // check runs once.
    check = true;
}

void Loader::Update() {
    if (GetEngine().GetInput().BackPressed()) OnQuit();
    if (check) {
        check = false;
        CheckServer();
    }
}

void Loader::CheckServer() {
    const std::uint64_t attempt = ++attempts;
    if (waiting) waiting->SetActive(true);
    StartRoutine(NoReplyTimeout(attempt));
    if (!Server::instance) return Logger::Log("No backend client in the scene");
    // The reply may come after this scene is gone; the reference then reads as null.
    kolibri::Ref<Loader> self(this);
    Server::instance->Get("game_info", "", [self](const std::string& reply) {
        if (Loader* loader = self.Get()) loader->Receive(reply);
    });
}

kolibri::Routine Loader::NoReplyTimeout(std::uint64_t attempt) {
    co_await kolibri::WaitRealtime(waitTimeout);
    // Only the newest check counts, and only while nothing has answered it.
    if (attempt != attempts || answered >= attempt) co_return;
    if (waiting) waiting->SetActive(false);
    if (info) info->SetText(noReplyText);
    ShowButtons(true, false, true);
}

void Loader::Receive(const std::string& result) {
    const auto data = DecodeLoadData(result);
    answered = attempts;
    if (waiting) waiting->SetActive(false);
    if (!data) {
        // The connection works; what came back is the fault, and the player may ask again.
        ShowButtons(true, false, true);
        if (info) info->SetText(badReplyText);
        return;
    }
    if (data->success != YES || data->mantain == YES) {
        ShowButtons(true, false, true);
        if (info) info->SetText(data->info);
        return;
    }
    if (data->update == YES) {
        ShowButtons(false, true, true);
        if (info) info->SetText(data->info);
        updateURL = data->download;
        return;
    }
    kolibri::SettingsStore& store = GetEngine().Store();
    Write(store, kolibri::KEY_STARTUP_AD_ENABLED, data->ad_enabled);
    Write(store, kolibri::KEY_STARTUP_AD_FREQUENCY, data->frequency);
    Write(store, kolibri::KEY_STARTUP_AD_ELAPSE, static_cast<float>(data->elapse));
    store.Flush();
    GetEngine().Scenes().LoadScene(nextScene);
}

void Loader::OnCheck() {
    ShowButtons(false, false, false);
    if (info) info->SetText(LOADING);
    CheckServer();
}

void Loader::OnDownload() {
    // The address comes from the server's reply, so it is checked before the platform is asked to
    // open it.
    if (!IsOpenableUpdateUrl(updateURL)) {
        Logger::Log("Update address refused, not https or market-> " + UrlSchemeForLog(updateURL));
        return;
    }
    if (auto* app = GetEngine().Service<kolibri::AppServices>()) app->OpenUrl(updateURL);
}

void Loader::OnQuit() {
    if (auto* app = GetEngine().Service<kolibri::AppServices>()) app->Quit();
    // Also asked of the engine, so quitting does not depend on the application service being
    // present.
    GetEngine().RequestQuit();
}

void Loader::ShowButtons(bool checkAgain, bool download, bool quit) {
    if (checkBut) checkBut->SetActive(checkAgain);
    if (downloadBut) downloadBut->SetActive(download);
    if (quitBut) quitBut->SetActive(quit);
}

}  // namespace Vantor
