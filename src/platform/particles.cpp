// Particle emitters: spawning, motion and expiry.
#include "platform/particles.h"

#include <algorithm>
#include <cmath>

namespace ardeno {

// Keeps a list of live particles in birth order: Emit() appends at the emitter's origin, and
// AdvanceFrame() ages, moves and drops them. Frames arrive only between activation and
// deactivation, which also empties the list but leaves the running count.
ARDENO_REGISTER_BEHAVIOUR(ParticleEmitter);

void ParticleEmitter::Describe(TypeBuilder<ParticleEmitter>& t) {
    t.Field("shape", &ParticleEmitter::shape);
    t.Field("lifetime", &ParticleEmitter::lifetime);
    t.Field("startSize", &ParticleEmitter::startSize);
    t.Field("endSize", &ParticleEmitter::endSize);
    t.Field("startColor", &ParticleEmitter::startColor);
    t.Field("endColor", &ParticleEmitter::endColor);
    t.Field("speed", &ParticleEmitter::speed);
    t.Field("maxParticles", &ParticleEmitter::maxParticles);
}

void ParticleEmitter::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        ++emitted_;
        // The front is the oldest particle. The floor of 1 keeps erase() off an empty list when
        // maxParticles is zero or negative.
        if (static_cast<int>(particles_.size()) >= std::max(1, maxParticles))
            particles_.erase(particles_.begin());
        // Dots fan out evenly around the emitter; a ring stays where it was born and grows.
        const float angle = static_cast<float>(emitted_ % 12) * (2.0f * kPi / 12.0f);
        Particle p;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0};
        p.lifetime = std::max(lifetime, 1e-3f);
        particles_.push_back(p);
    }
}

// Uses unscaled time, so time scaling does not slow particles. With steps of 0.1 and a lifetime of
// 0.45, a particle goes on the fifth step.
void ParticleEmitter::AdvanceFrame(float, float unscaledDeltaTime) {
    for (Particle& p : particles_) {
        p.age += unscaledDeltaTime;
        p.position += p.velocity * unscaledDeltaTime;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
}

}  // namespace ardeno
