/*
 * Works out which rectangles of the UI need painting again by comparing each element with what the
 * previous call recorded for it. Update cuts the draw list into elements at the spans' starts,
 * Measure gives each a hash and bounds, and Damage gathers the changed areas into a short list.
 * Elements are matched by span key, and spans must follow draw-list order because each ends where
 * the next begins.
 */
#include "platform/host/ui/UiDamage.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <glm/common.hpp>
#include <optional>

namespace kolibri {

namespace {
// Anti-aliased edges reach a pixel past their vertices' sample points.
constexpr float FRINGE = 1.0f;
constexpr std::uint64_t HASH_START = 0xcbf29ce484222325ull;
constexpr std::uint64_t HASH_PRIME = 0x100000001b3ull;

// FNV over 32-bit words: the draw list is words (floats, colours, indices), and a byte at a time would
// cost more than the painting it spares.
class Hasher {
  public:
    void Word(std::uint32_t w) { h = (h ^ w) * HASH_PRIME; }
    // Hashes the bits, not the value: 0.0 and -0.0 differ, which costs at most a needless repaint.
    void Float(float f) {
        std::uint32_t w = 0;
        std::memcpy(&w, &f, sizeof w);
        Word(w);
    }
    void Pointer(const void* p) {
        const auto v = reinterpret_cast<std::uintptr_t>(p);
        Word(static_cast<std::uint32_t>(v));
        // Widened to 64 bits first, because shifting a 32-bit uintptr_t by 32 is undefined.
        Word(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) >> 32));
    }
    std::uint64_t Value() const { return h; }

  private:
    std::uint64_t h = HASH_START;
};

// Touching edges count as overlap, so spans 0 to 10 and 10 to 20 are merged by Damage.
bool Overlap(const UiRect& a, const UiRect& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

UiRect Union(const UiRect& a, const UiRect& b) {
    return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

// Rectangles that do not meet give an inverted result, which Empty recognises.
UiRect Intersect(const UiRect& a, const UiRect& b) {
    return {glm::max(a.min, b.min), glm::min(a.max, b.max)};
}

bool Empty(const UiRect& r) {
    return r.max.x <= r.min.x || r.max.y <= r.min.y;
}
}  // namespace

UiDamage::Element UiDamage::Measure(const ImDrawList& list, const UiSpan& span, int endVertex, int endIndex,
                                    const UiRect& screen) const {
    Element e;
    Hasher h;
    glm::vec2 low(FLT_MAX), high(-FLT_MAX);
    for (int i = span.firstVertex; i < endVertex; ++i) {
        const ImDrawVert& v = list.VtxBuffer[i];
        h.Float(v.pos.x);
        h.Float(v.pos.y);
        h.Float(v.uv.x);
        h.Float(v.uv.y);
        h.Word(v.col);
        low = glm::min(low, glm::vec2(v.pos.x, v.pos.y));
        high = glm::max(high, glm::vec2(v.pos.x, v.pos.y));
    }
    std::optional<UiRect> clip;
    // A command can hold the indices of several elements, so the whole list is searched and each
    // command is cut to this element's range: indices 0 to 30 against an element at 12 to 18 leave
    // 6 to hash.
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
        const int begin = static_cast<int>(cmd.IdxOffset);
        const int end = begin + static_cast<int>(cmd.ElemCount);
        if (cmd.UserCallback) {
            // A marker (a text run's look) belongs to the element whose indices follow it.
            if (begin >= span.firstIndex && begin < endIndex) {
                h.Pointer(reinterpret_cast<const void*>(cmd.UserCallback));
                h.Pointer(cmd.UserCallbackData);
            }
            continue;
        }
        const int from = std::max(begin, span.firstIndex);
        const int to = std::min(end, endIndex);
        if (from >= to) continue;
        h.Pointer(cmd.TextureId);
        for (const float c : {cmd.ClipRect.x, cmd.ClipRect.y, cmd.ClipRect.z, cmd.ClipRect.w}) h.Float(c);
        // Indices as offsets from the element's first vertex, so an element drawn the same after others
        // changed hashes the same.
        for (int i = from; i < to; ++i)
            h.Word(static_cast<std::uint32_t>(static_cast<int>(list.IdxBuffer[i]) +
                                              static_cast<int>(cmd.VtxOffset) - span.firstVertex));
        // A texture outside the stable list may change its content while the vertices stay the
        // same, which the hash cannot see, so the element is marked for repainting on every
        // Update.
        if (std::find(stable.begin(), stable.end(), cmd.TextureId) == stable.end()) e.live = true;
        const UiRect r{{cmd.ClipRect.x, cmd.ClipRect.y}, {cmd.ClipRect.z, cmd.ClipRect.w}};
        // The union can be larger than any single clip, which at worst repaints too much.
        clip = clip ? Union(*clip, r) : r;
    }
    e.hash = h.Value();
    if (endVertex > span.firstVertex && clip) {
        // The fringe is added before clipping, since soft edges are cut by the clip rectangle too.
        e.bounds = Intersect(Intersect({low - glm::vec2(FRINGE), high + glm::vec2(FRINGE)}, *clip), screen);
        e.empty = Empty(e.bounds);
    }
    return e;
}

void UiDamage::Damage(const UiRect& rect, const UiRect& screen) {
    UiRect r = Intersect(rect, screen);
    if (Empty(r)) return;
    // Overlapping rectangles become one, so no pixel is drawn twice in a frame.
    for (bool merged = true; merged;) {
        // The search restarts after each merge because the grown rectangle may reach one it missed
        // before. Each merge removes an entry, so the loop ends.
        merged = false;
        for (auto it = damaged.begin(); it != damaged.end(); ++it)
            if (Overlap(*it, r)) {
                r = Union(*it, r);
                damaged.erase(it);
                merged = true;
                break;
            }
    }
    damaged.push_back(r);
    // Past the limit, one rectangle around everything replaces the list, trading extra pixels for
    // fewer passes over the commands.
    if (static_cast<int>(damaged.size()) > MAX_RECTS) {
        UiRect all = damaged.front();
        for (const UiRect& d : damaged) all = Union(all, d);
        damaged = {all};
    }
}

void UiDamage::Update(const ImDrawList& list, const std::vector<UiSpan>& spans, const UiRect& screen) {
    damaged.clear();
    covered.clear();
    std::unordered_map<const void*, Element> now;
    now.reserve(spans.size());
    int lastOrder = -1;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const bool final = i + 1 == spans.size();
        const int endVertex = final ? list.VtxBuffer.Size : spans[i + 1].firstVertex;
        const int endIndex = final ? list.IdxBuffer.Size : spans[i + 1].firstIndex;
        Element e = Measure(list, spans[i], endVertex, endIndex, screen);
        e.order = static_cast<int>(i);
        // Recorded whether or not the element changed, since coverage describes the whole picture
        // and not just the damage.
        if (!e.empty) covered.push_back(e.bounds);
        const auto old = last.find(spans[i].key);
        if (old == last.end()) {
            if (!e.empty) Damage(e.bounds, screen);
        } else {
            // An element drawn before one it used to follow changes what is on top where they overlap.
            const bool reordered = old->second.order < lastOrder;
            // If A then B was drawn before and now B comes first, B raises lastOrder to 1 and A,
            // with old order 0, counts as reordered.
            lastOrder = std::max(lastOrder, old->second.order);
            if (reordered || old->second.hash != e.hash || e.live || old->second.live) {
                // The old area is damaged as well, so a moved element leaves no trace where it
                // was.
                if (!old->second.empty) Damage(old->second.bounds, screen);
                if (!e.empty) Damage(e.bounds, screen);
            }
            // What remains in the map after the loop is exactly the elements that disappeared.
            last.erase(old);
        }
        // A repeated key keeps only the first element's record, so the later one cannot be
        // compared next time and is always painted.
        if (!now.emplace(spans[i].key, e).second && !e.empty) Damage(e.bounds, screen);
    }
    for (const auto& [key, gone] : last)
        if (!gone.empty) Damage(gone.bounds, screen);
    last = std::move(now);
    // Checked last, so the records and coverage are up to date even when the whole screen is
    // repainted.
    if (invalid) {
        damaged = {screen};
        invalid = false;
    }
}

}  // namespace kolibri
