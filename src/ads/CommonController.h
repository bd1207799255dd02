// The heads-up widget of the result scene: how many rewarded ads the player has left (in parentheses while
// one may be offered now) and the backend's rating of the player as one of three icons. Refreshes every
// three seconds.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace Vantor {

class CommonController : public kolibri::Component {
  public:
    static CommonController* instance;
    static constexpr double REFRESH_SECONDS = 3.0;
    static constexpr int MIDDLE_RATING = 4;  // 4 to 8 shows the middle icon
    static constexpr int HIGH_RATING = 9;

    kolibri::Ref<kolibri::Image> avatar;
    kolibri::Ref<kolibri::Label> adsLeft;
    std::vector<kolibri::Ref<kolibri::Object>> ipRatingIcons;  // low, middle, high
    double timer = 0.0;

    template <class F>
    void Fields(F& f) {
        f("avatar", avatar);
        f("adsLeft", adsLeft);
        f("ipRatingIcons", ipRatingIcons);
    }

    ~CommonController() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // 0 low, 1 middle, 2 high.
    static int RatingIcon(int ipRating);

  private:
    void UpdateUI();
};

}  // namespace Vantor
