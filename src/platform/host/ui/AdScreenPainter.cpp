/*
 * Paints the sandbox's current state into an ImGui draw list and keeps none of its own. Paint asks
 * the sandbox first for a banner, then for a full-screen view, and either may be absent; the view
 * is drawn second because it has to cover the banner. Sizes are given in layout points and turned
 * into pixels by one factor taken from the screen's width. All labels go through Text, which
 * centres them and shrinks those that are too wide.
 */
#include "platform/host/ui/AdScreenPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/adsdk/AdSandbox.h"
#include "platform/core/ScreenInsets.h"
#include "platform/host/ui/UiFonts.h"
#include "platform/host/ui/UiText.h"

namespace kolibri {

namespace {
constexpr ImU32 NAVY = IM_COL32(14, 20, 48, 255);
constexpr ImU32 CARD = IM_COL32(38, 92, 196, 255);
constexpr ImU32 GOLD = IM_COL32(255, 206, 64, 255);
constexpr ImU32 WHITE = IM_COL32(255, 255, 255, 255);
constexpr ImU32 SOFT = IM_COL32(255, 255, 255, 170);
constexpr ImU32 GREEN = IM_COL32(80, 210, 100, 255);

// The landing page is tested first because it overrides the format: a view showing one is labelled
// as a page whatever ad it came from.
const char* KindText(const adsdk::ScreenView& v) {
    if (v.landingPage) return "Sponsored page";
    return v.format == adsdk::AdFormat::Rewarded ? "Rewarded ad" : "Interstitial ad";
}
}  // namespace

void AdScreenPainter::Text(ImDrawList& list, const char* text, glm::vec2 centre, float pixels, unsigned color,
                           float maxWidth) const {
    // The font is picked for the size asked for and kept if the text is then shrunk; ImGui's
    // current font stands in when there is none.
    ImFont* font = fonts.Pick(pixels);
    if (!font) font = ImGui::GetFont();
    ImVec2 size = font->CalcTextSizeA(pixels, FLT_MAX, 0.0f, text);
    if (size.x > maxWidth) {
        // Width grows in proportion to size, so one step is enough: text 300 wide at 30 pixels
        // with a limit of 200 is drawn at 20. It is measured again because the centring below
        // needs the new size.
        pixels *= maxWidth / size.x;
        size = font->CalcTextSizeA(pixels, FLT_MAX, 0.0f, text);
    }
    UiTextLook look;
    look.pixels = pixels;
    look.color = color;
    // The top left corner is rounded to whole pixels, since centring often lands on a half, which
    // would blur the glyphs.
    DrawTextAt(list, fonts, *font,
               ImVec2(std::round(centre.x - size.x * 0.5f), std::round(centre.y - size.y * 0.5f)), text,
               look);
}

void AdScreenPainter::Paint(const adsdk::AdSandbox& sandbox, glm::vec2 screen, ImDrawList& list) const {
    // Pixels per layout point. It comes from the width alone, so a taller screen gets more room,
    // not larger shapes.
    const float unit = screen.x / POINTS_PER_SCREEN_WIDTH;
    if (const auto banner = sandbox.Banner()) {
        const glm::vec2 size = glm::vec2(banner->placement.width, banner->placement.height) * unit;
        const float y = banner->placement.top ? 0.0f : screen.y - size.y;
        const ImVec2 min((screen.x - size.x) * 0.5f, y);
        const ImVec2 max(min.x + size.x, y + size.y);
        // The band is the banner's, as the game lays out around it: nothing of the game shows beside it.
        list.AddRectFilled(ImVec2(0, y), ImVec2(screen.x, y + size.y),
                           banner->placement.whiteBackground ? WHITE : NAVY);
        list.AddRectFilled(min, max, IM_COL32(250, 250, 252, 255), 6.0f * unit);
        list.AddRect(min, max, IM_COL32(200, 204, 220, 255), 6.0f * unit, 0, 1.5f * unit);
        // The badge spans 4 to 22 across and 4 to 14 down, which puts its label's centre at 13, 9.
        list.AddRectFilled(ImVec2(min.x + 4 * unit, min.y + 4 * unit),
                           ImVec2(min.x + 22 * unit, min.y + 14 * unit), GOLD, 2.0f * unit);
        Text(list, "Ad", {min.x + 13 * unit, min.y + 9 * unit}, 9 * unit, NAVY);
        // Taking 56 points off the width leaves 28 free on each side, so a long network name stops
        // short of the badge, which ends at 22.
        Text(list, (banner->network + " test banner").c_str(), {(min.x + max.x) * 0.5f, y + size.y * 0.38f},
             15 * unit, NAVY, size.x - 56 * unit);
        Text(list, "A sandbox ad", {(min.x + max.x) * 0.5f, y + size.y * 0.74f}, 10 * unit,
             IM_COL32(90, 96, 120, 255));
    }
    const auto view = sandbox.Screen();
    if (!view) return;
    list.AddRectFilled(ImVec2(0, 0), ImVec2(screen.x, screen.y), NAVY);
    const ImVec2 cardMin(24 * unit, screen.y * 0.2f);
    const ImVec2 cardMax(screen.x - 24 * unit, screen.y * 0.72f);
    list.AddRectFilled(cardMin, cardMax, CARD, 18 * unit);
    const float cx = screen.x * 0.5f;
    list.AddCircleFilled(ImVec2(cx, cardMin.y + 90 * unit), 44 * unit, IM_COL32(220, 242, 64, 255), 48);
    list.AddCircle(ImVec2(cx, cardMin.y + 90 * unit), 44 * unit, IM_COL32(255, 255, 255, 120), 48, 3 * unit);
    // A long network name keeps a margin inside the card.
    Text(list, view->network.c_str(), {cx, cardMin.y + 180 * unit}, 34 * unit, WHITE,
         (cardMax.x - cardMin.x) - 40 * unit);
    Text(list, KindText(*view), {cx, cardMin.y + 218 * unit}, 18 * unit, SOFT);
    Text(list, "A test ad from the sandbox", {cx, cardMin.y + 250 * unit}, 14 * unit, SOFT);

    if (!view->landingPage) {
        std::string status;
        if (view->format == adsdk::AdFormat::Rewarded) {
            // Rounded up, so 0.2 seconds left still reads as 1 and the count does not show 0 while
            // time remains.
            status = view->rewardEarned
                         ? "Reward earned"
                         : "Reward in " + std::to_string(static_cast<int>(std::ceil(view->countdown))) + " s";
        } else {
            status = view->countdown > 0.0
                         ? "Ad ends in " + std::to_string(static_cast<int>(std::ceil(view->countdown))) + " s"
                         : "Thanks for watching";
        }
        const ImU32 statusColor = view->rewardEarned ? GREEN : WHITE;
        Text(list, status.c_str(), {cx, screen.y * 0.8f}, 22 * unit, statusColor);
        if (view->format == adsdk::AdFormat::Rewarded && !view->rewardEarned)
            Text(list, "Closing now earns no reward", {cx, screen.y * 0.85f}, 13 * unit, SOFT);
        const float barY = screen.y - 40 * unit;
        const float full = screen.x - 48 * unit;
        list.AddRectFilled(ImVec2(24 * unit, barY), ImVec2(24 * unit + full, barY + 8 * unit),
                           IM_COL32(255, 255, 255, 50), 4 * unit);
        const bool done = view->countdown <= 0.0;
        // The share of the ad already run: 12 seconds left of 30 fills 0.6 of the bar. An ad
        // without a length counts as finished, which also avoids dividing by zero, and the clamp
        // keeps the fill inside its track.
        const double run = view->viewSeconds > 0.0 ? 1.0 - view->countdown / view->viewSeconds : 1.0;
        const float shown = std::clamp(static_cast<float>(run), 0.0f, 1.0f);
        list.AddRectFilled(ImVec2(24 * unit, barY), ImVec2(24 * unit + full * shown, barY + 8 * unit),
                           done ? GREEN : GOLD, 4 * unit);
    }

    // The close button's place and size come from the view already in pixels, so they are not
    // multiplied by unit. It is drawn for landing pages as well, and late, so that it lies on top.
    const ImVec2 closeMin(view->closeX, view->closeY);
    const ImVec2 closeMax(view->closeX + view->closeSize, view->closeY + view->closeSize);
    const ImVec2 centre((closeMin.x + closeMax.x) * 0.5f, (closeMin.y + closeMax.y) * 0.5f);
    const float r = view->closeSize * 0.5f;
    list.AddCircleFilled(centre, r, IM_COL32(0, 0, 0, 150), 32);
    list.AddCircle(centre, r, SOFT, 32, 2 * unit);
    const float arm = r * 0.45f;
    list.AddLine(ImVec2(centre.x - arm, centre.y - arm), ImVec2(centre.x + arm, centre.y + arm), WHITE,
                 3 * unit);
    list.AddLine(ImVec2(centre.x - arm, centre.y + arm), ImVec2(centre.x + arm, centre.y - arm), WHITE,
                 3 * unit);
    list.AddRectFilled(ImVec2(16 * unit, 16 * unit), ImVec2(46 * unit, 34 * unit), GOLD, 3 * unit);
    Text(list, "Ad", {31 * unit, 25 * unit}, 12 * unit, NAVY);
}

}  // namespace kolibri
