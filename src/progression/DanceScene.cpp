#include "progression/DanceScene.h"

#include "match/MatchInfo.h"
#include "platform/core/Engine.h"
#include "platform/ui/Label.h"

namespace kolibri {

void DanceScene::Start() {
    MatchInfo* info = GetScene().FindComponent<MatchInfo>();
    if (!info) return;
    if (resultLabel) resultLabel->SetText(info->won ? "You won!" : "You lost");
    if (scoreLabel) scoreLabel->SetText(info->scoreText);
    GetScene().Destroy(info->GetObject());
}

}  // namespace kolibri

namespace kolibri {

void DanceScene::Continue() {
    GetEngine().Scenes().LoadScene(nextScene);
}

}  // namespace kolibri
