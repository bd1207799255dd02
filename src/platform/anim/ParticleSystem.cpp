// Particle pool: swap-remove on death keeps the pool dense, emission walks the cycle in spans so bursts and
// rate both land at the right moment within a frame.
#include "platform/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

namespace kolibri::anim {
namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
// A tumbling paper seen edge-on still shows a sliver; it never vanishes completely.
constexpr float EDGE_ON_SIZE = 0.2f;

// A unit vector within halfAngle (radians) of axis, spread evenly over the cone's cap.
glm::vec3 InCone(EffectRandom& random, const glm::vec3& axis, float halfAngle) {
    const float z = random.Uniform(std::cos(halfAngle), 1.0f);
    const float phi = random.Uniform(0.0f, TWO_PI);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const glm::vec3 local(r * std::cos(phi), r * std::sin(phi), z);
    return glm::quat(glm::vec3(0.0f, 0.0f, 1.0f), glm::normalize(axis)) * local;
}

// A point evenly inside a ball of the given radius.
glm::vec3 InBall(EffectRandom& random, float radius) {
    if (radius <= 0.0f) return glm::vec3(0.0f);
    return InCone(random, glm::vec3(0.0f, 0.0f, 1.0f), std::numbers::pi_v<float>) * radius *
           std::cbrt(random.Unit());
}

}  // namespace

ParticleSystem::ParticleSystem(ParticleSettings settings, std::uint64_t seed)
    : settings_(std::move(settings)), random_(seed), direction_(settings_.direction) {
    particles_.reserve(settings_.capacity);
}

void ParticleSystem::Play() {
    playing_ = true;
    cycleTime_ = 0.0f;
    nextBurst_ = 0;
    rateCarry_ = 0.0f;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::SetDirection(const glm::vec3& direction) {
    if (glm::length(direction) > 1e-6f) direction_ = glm::normalize(direction);
}

void ParticleSystem::Update(float dt, const glm::vec3& emitterWorldPosition) {
    dt = std::max(dt, 0.0f);
    const glm::vec3 from = hasLastEmitter_ ? lastEmitter_ : emitterWorldPosition;
    Simulate(dt);
    if (playing_) Emit(dt, from, emitterWorldPosition);
    lastEmitter_ = emitterWorldPosition;
    hasLastEmitter_ = true;
}

void ParticleSystem::Simulate(float dt) {
    const float dragFactor = std::exp(-settings_.drag * dt);
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        Integrate(p, dt, dragFactor);
        ++i;
    }
}

void ParticleSystem::Integrate(Particle& p, float dt, float dragFactor) const {
    glm::vec3 acceleration = settings_.gravity;
    if (settings_.flutter > 0.0f) {
        const float angle = p.flutterPhase + p.flutterSpeed * p.age;
        acceleration += settings_.flutter * glm::vec3(std::cos(angle), 0.0f, std::sin(angle));
    }
    p.velocity = (p.velocity + acceleration * dt) * dragFactor;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
}

void ParticleSystem::Emit(float dt, const glm::vec3& from, const glm::vec3& to) {
    float done = 0.0f;  // seconds of this frame already emitted
    while (playing_ && done < dt) {
        const float cycleLeft = settings_.duration - cycleTime_;
        const bool cycleEnds =
            cycleLeft <= dt - done;  // decided once, so float rounding can't stall the loop
        const float span = cycleEnds ? cycleLeft : dt - done;
        const float spanEnd = cycleEnds ? settings_.duration : cycleTime_ + span;
        const auto& bursts = settings_.bursts;
        while (nextBurst_ < bursts.size() &&
               (bursts[nextBurst_].time < spanEnd || (cycleEnds && bursts[nextBurst_].time <= spanEnd))) {
            const float at = done + (bursts[nextBurst_].time - cycleTime_);
            for (std::size_t k = 0; k < bursts[nextBurst_].count; ++k) Spawn(at, dt, from, to);
            ++nextBurst_;
        }
        rateCarry_ += settings_.rate * span;
        const auto count = static_cast<std::size_t>(rateCarry_);
        rateCarry_ -= static_cast<float>(count);
        for (std::size_t k = 0; k < count; ++k)
            Spawn(done + span * (static_cast<float>(k) + 0.5f) / static_cast<float>(count), dt, from, to);

        done = cycleEnds ? done + span : dt;
        cycleTime_ = spanEnd;
        if (cycleEnds) {
            cycleTime_ = 0.0f;
            nextBurst_ = 0;
            playing_ = settings_.loop;
        }
    }
}

void ParticleSystem::Spawn(float atTime, float dt, const glm::vec3& from, const glm::vec3& to) {
    // Draw every random number first, so what a particle gets never depends on whether the pool had room.
    Particle p{};
    const float along = dt > 0.0f ? std::clamp(atTime / dt, 0.0f, 1.0f) : 1.0f;
    p.position = glm::mix(from, to, along) + InBall(random_, settings_.spawnRadius);
    // The speed is drawn before the heading: recorded effects depend on this order.
    const float speed = random_.Uniform(settings_.speed);
    p.velocity = InCone(random_, direction_, glm::radians(settings_.coneAngle)) * speed;
    p.lifetime = random_.Uniform(settings_.lifetime);
    p.size = random_.Uniform(settings_.size);
    const float startAngle = random_.Uniform(0.0f, TWO_PI);
    p.rotation = settings_.randomRotation ? startAngle : 0.0f;
    p.spin = glm::radians(random_.Uniform(settings_.spin));
    const std::size_t pick = random_.Below(settings_.palette.size());
    p.color = settings_.palette.empty() ? glm::vec4(1.0f) : settings_.palette[pick];
    p.flutterPhase = random_.Uniform(0.0f, TWO_PI);
    p.flutterSpeed = TWO_PI * random_.Uniform(settings_.flutterRate);
    p.flipPhase = random_.Uniform(0.0f, TWO_PI);
    p.flipSpeed = TWO_PI * random_.Uniform(settings_.flipRate);
    if (particles_.size() >= settings_.capacity) return;

    // Catch up with the part of the frame after the particle's birth.
    const float rest = std::max(dt - atTime, 0.0f);
    p.age = rest;
    if (p.age >= p.lifetime) return;
    Integrate(p, rest, std::exp(-settings_.drag * rest));
    particles_.push_back(p);
}

void ParticleSystem::AppendBillboards(std::vector<render::Billboard>& out) const {
    const glm::vec4 white(1.0f);
    for (const Particle& p : particles_) {
        const float life = p.age / p.lifetime;
        float size = p.size * settings_.sizeOverLife.At(life, 1.0f);
        if (p.flipSpeed > 0.0f)
            size *=
                EDGE_ON_SIZE + (1.0f - EDGE_ON_SIZE) * std::abs(std::cos(p.flipPhase + p.flipSpeed * p.age));
        out.push_back({p.position, size, p.color * settings_.colorOverLife.At(life, white), p.rotation});
    }
}

}  // namespace kolibri::anim
