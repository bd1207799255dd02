/*
 * Runs one particle system built from a named preset. Awake takes the preset table from the
 * resource cache and builds the system; from then on Play, Stop, LateUpdate and AppendBillboards
 * pass their work to it. With an empty or unknown preset there is no system, and those calls draw
 * and simulate nothing.
 */
#include "platform/anim/Particles.h"

#include <functional>
#include <map>

#include "platform/core/Engine.h"

namespace kolibri {

namespace {
using Presets = std::map<std::string, anim::ParticleSettings, std::less<>>;
}

void Particles::Awake() {
    playing = playOnAwake;
    if (preset.empty()) return;
    Resources& resources = GetEngine().GetResources();
    auto presets = resources.Cached<Presets>("particle presets", [&] {
        return std::make_shared<const Presets>(anim::LoadParticlePresets(resources.Root() / "particles"));
    });
    auto it = presets->find(preset);
    if (it == presets->end()) {
        GetEngine().Log("No particle preset '" + preset + "' in resources");
        return;
    }
    // Seeded from the object's place in the scene, so effects never draw from the game's random numbers.
    system = std::make_unique<anim::ParticleSystem>(it->second, std::hash<std::string>{}(GetObject().Path()));
}

void Particles::OnEnable() {
    if (playOnAwake) Play();
}

// The flag is set even without a system, so IsPlaying tells what was last asked for, not whether
// particles are alive.
void Particles::Play() {
    playing = true;
    if (system) system->Play();
}

void Particles::Stop() {
    playing = false;
    if (system) system->Stop();
}

void Particles::LateUpdate() {
    if (system && system->IsAlive())
        system->Update(static_cast<float>(GetEngine().GetTime().DeltaTime()), GetTransform().Position());
}

void Particles::AppendBillboards(std::vector<render::Billboard>& out) const {
    if (system) system->AppendBillboards(out);
}

}  // namespace kolibri
