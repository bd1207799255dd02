/*
 * Moves a pose through timed tweens that are kept in one list, in the order they were added. Play
 * queues copies of an entry's tweens, and Advance runs the clocks, begins those whose delay is
 * over, writes their values and removes the finished ones. Jump skips all that and writes the end
 * values directly. The pose belongs to the caller and is both the output and the source of start
 * values, so the same one should be passed each time.
 */
#include "platform/ui/UiTweenRunner.h"

#include <algorithm>

namespace kolibri {

namespace {
// Single numbers travel in x with y at zero, so one vector path can interpolate all the pose's
// properties. Text has no place in the pose and reads as zero.
glm::vec2 Read(const UiPose& pose, UiProperty property) {
    switch (property) {
        case UiProperty::Alpha:
            return {pose.alpha, 0.0f};
        case UiProperty::Scale:
            return {pose.scale, 0.0f};
        case UiProperty::Rotation:
            return {pose.rotation, 0.0f};
        case UiProperty::Offset:
            return pose.offset;
        case UiProperty::Text:
            break;
    }
    return glm::vec2(0.0f);
}

void Write(UiPose& pose, UiProperty property, glm::vec2 v) {
    switch (property) {
        case UiProperty::Alpha:
            pose.alpha = v.x;
            break;
        case UiProperty::Scale:
            pose.scale = v.x;
            break;
        case UiProperty::Rotation:
            pose.rotation = v.x;
            break;
        case UiProperty::Offset:
            pose.offset = v;
            break;
        case UiProperty::Text:
            break;
    }
}

// Splits progress evenly among the keys: with 4 keys, 0.5 gives key 2. Progress 1.0 would give 4,
// so it is clamped to the last key, 3. The list must hold at least one key.
int KeyAt(const UiTweenDesc& desc, float progress) {
    const int n = static_cast<int>(desc.keys.size());
    return std::clamp(static_cast<int>(progress * static_cast<float>(n)), 0, n - 1);
}
}  // namespace

void UiTweenRunner::Play(const UiAnimationEntry& entry) {
    auto animatedByEntry = [&](const Running& r) {
        return std::any_of(entry.tweens.begin(), entry.tweens.end(),
                           [&](const UiTweenDesc& s) { return s.property == r.desc.property; });
    };
    // Old tweens go before the new ones are added, so two tweens of this entry on the same
    // property both survive. Tweens on other properties keep running.
    running.erase(std::remove_if(running.begin(), running.end(), animatedByEntry), running.end());
    for (const auto& desc : entry.tweens) running.push_back({desc});
    // A new entry cancels a pending switch-off: what is shown again must stay on.
    deactivateIn.reset();
    if (entry.deactivate) deactivateIn = entry.Length();
}

// Drops everything still playing, then applies the tweens in list order. A later tween on the same
// property without a start of its own therefore starts from the earlier one's end.
std::optional<std::string> UiTweenRunner::Jump(const UiAnimationEntry& entry, UiPose& pose) {
    running.clear();
    deactivateIn.reset();
    std::optional<std::string> text;
    for (const auto& desc : entry.tweens) {
        if (desc.property == UiProperty::Text) {
            text = desc.keys.back();
            continue;
        }
        const glm::vec2 from = desc.from.value_or(Read(pose, desc.property));
        // The ease's value at 1 decides the landing: from 2 to 6, a value of 1 gives 6 and a value
        // of 0 gives 2.
        Write(pose, desc.property, from + (desc.to - from) * Evaluate(desc.timing.ease, 1.0f));
    }
    return text;
}

void UiTweenRunner::Begin(std::size_t index, const UiPose& pose) {
    Running& r = running[index];
    r.begun = true;
    // The start is read now and not in Play, so a delayed tween continues from wherever the pose
    // has got to.
    r.from = r.desc.from.value_or(Read(pose, r.desc.property));
    // Only marks the others: erasing here would shift the indices Advance is looping over.
    for (std::size_t i = 0; i < running.size(); ++i)
        if (i != index && running[i].begun && running[i].desc.property == r.desc.property)
            running[i].superseded = true;
}

UiTweenRunner::Step UiTweenRunner::Advance(double dt, UiPose& pose) {
    Step step;
    for (auto& r : running) r.desc.timing.Advance(dt);
    // If two tweens of one property start in the same step, the later in the list begins last and
    // supersedes the earlier, which is then removed before it writes anything.
    for (std::size_t i = 0; i < running.size(); ++i)
        if (!running[i].begun && running[i].desc.timing.Started()) Begin(i, pose);
    std::erase_if(running, [](const Running& r) { return r.superseded; });

    for (auto& r : running) {
        if (!r.begun) continue;
        const Tween& clock = r.desc.timing;
        if (r.desc.property == UiProperty::Text) {
            const int key = KeyAt(r.desc, clock.Progress());
            // lastKey starts at -1, so the first key is reported too; after that only a change is.
            if (key != r.lastKey) step.text = r.desc.keys[static_cast<std::size_t>(key)];
            r.lastKey = key;
        } else {
            Write(pose, r.desc.property, clock.Between(r.from, r.desc.to));
        }
    }
    // Removal follows the writes, so a tween's last value reaches the pose before it goes.
    std::erase_if(running, [](const Running& r) { return r.begun && r.desc.timing.Finished(); });

    if (deactivateIn) {
        *deactivateIn -= dt;
        if (*deactivateIn <= 0.0) {
            // Cleared so that the switch-off is reported once and Idle can become true.
            deactivateIn.reset();
            step.deactivate = true;
        }
    }
    return step;
}

}  // namespace kolibri
