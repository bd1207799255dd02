// The first scene's start-up check: asks the backend whether this build may run, then lets the game
// through to `nextScene`, holds it in maintenance, or asks for an update.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Messages.h"
#include "platform/core/Ref.h"

namespace kolibri {
class Label;
}

namespace Vantor {

class Loader : public kolibri::Component {
  public:
    std::string nextScene = "Match";
    kolibri::Ref<kolibri::Object> checkBut;
    kolibri::Ref<kolibri::Object> downloadBut;
    kolibri::Ref<kolibri::Object> quitBut;
    kolibri::Ref<kolibri::Label> info;
    kolibri::Ref<kolibri::Object> waiting;  // shown while a check waits for its reply
    std::string updateURL;
    bool check = false;
    // Seconds without any reply after which the player may check again or quit.
    float waitTimeout = 15.0f;
    std::string noReplyText =
        "No connection to the server.\nCheck your internet connection,\nthen tap Check again.";
    // Shown with check again and quit when the backend answered with something that is no start-up reply.
    std::string badReplyText = "The server answered, but not in a way this game understands.";

    template <class F>
    void Fields(F& f) {
        f("nextScene", nextScene);
        f("checkBut", checkBut);
        f("downloadBut", downloadBut);
        f("quitBut", quitBut);
        f("info", info);
        f("waiting", waiting);
        f("waitTimeout", waitTimeout);
        f("noReplyText", noReplyText);
        f("badReplyText", badReplyText);
    }

    static void Methods(kolibri::MethodTable<Loader>& m) {
        m("OnCheck", &Loader::OnCheck);
        m("OnDownload", &Loader::OnDownload);
        m("OnQuit", &Loader::OnQuit);
    }

    void Start() override;
    void Update() override;

    void CheckServer();
    void Receive(const std::string& result);
    void OnCheck();
    void OnDownload();
    void OnQuit();

  private:
    void ShowButtons(bool checkAgain, bool download, bool quit);
    kolibri::Routine NoReplyTimeout(std::uint64_t attempt);

    std::uint64_t attempts = 0;
    std::uint64_t answered = 0;
};

}  // namespace Vantor
