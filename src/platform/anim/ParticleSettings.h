// What a particle effect looks like, as data (assets/particles/*.json): emission, motion, size and colour
// over life.
#pragma once

#include <cstddef>
#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace kolibri::anim {

struct Burst {
    float time = 0.0f;  // seconds into the emission cycle
    std::size_t count = 0;
};

// Piecewise-linear curve over a particle's life (0 at birth, 1 at death).
template <class T>
struct LifeCurve {
    struct Key {
        float t;
        T value;
    };
    std::vector<Key> keys;  // sorted by t; empty means the neutral value
    T At(float t, T neutral) const;
};

struct ParticleSettings {
    std::string name;
    std::size_t capacity = 100;  // particles alive at once; emission beyond it is dropped

    float duration = 1.0f;  // seconds of one emission cycle
    bool loop = false;      // repeat cycles (rate and bursts) until stopped
    float rate = 0.0f;      // particles per second during a cycle
    std::vector<Burst> bursts;

    glm::vec2 lifetime{1.0f, 1.0f};  // seconds, [min, max]
    glm::vec2 speed{1.0f, 1.0f};     // world units per second
    glm::vec3 direction{0.0f, 1.0f, 0.0f};
    float coneAngle = 0.0f;    // degrees either side of direction; 180 sprays every way
    float spawnRadius = 0.0f;  // particles start anywhere within this ball round the emitter
    glm::vec3 gravity{0.0f};   // acceleration, world units per second squared
    float drag = 0.0f;         // velocity falls by e^-drag per second

    glm::vec2 size{0.1f, 0.1f};          // start edge length
    LifeCurve<float> sizeOverLife;       // multiplies the start size
    std::vector<glm::vec4> palette;      // each particle picks one colour; white when empty
    LifeCurve<glm::vec4> colorOverLife;  // multiplies the picked colour

    bool randomRotation = false;        // start at any angle
    glm::vec2 spin{0.0f, 0.0f};         // degrees per second
    float flutter = 0.0f;               // sideways swaying acceleration (confetti in air), world units/s^2
    glm::vec2 flutterRate{1.0f, 1.0f};  // Hz of that swaying
    glm::vec2 flipRate{0.0f, 0.0f};     // Hz of a tumbling paper's apparent size change; 0 for none

    // Throw DataError naming the source and field.
    static ParticleSettings FromJson(const nlohmann::json& root, std::string_view source);
    static ParticleSettings FromFile(const std::filesystem::path& file);
};

// Every *.json preset in a folder, by its "name".
std::map<std::string, ParticleSettings, std::less<>> LoadParticlePresets(const std::filesystem::path& folder);

template <class T>
T LifeCurve<T>::At(float t, T neutral) const {
    if (keys.empty()) return neutral;
    if (t <= keys.front().t) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].t) {
            const float w = (t - keys[i - 1].t) / (keys[i].t - keys[i - 1].t);
            return keys[i - 1].value + (keys[i].value - keys[i - 1].value) * w;
        }
    }
    return keys.back().value;
}

}  // namespace kolibri::anim
