// Particle emitters: bursts of short-lived particles, in canvas units when the emitter sits on a
// canvas (the tap effect) or in world units otherwise. Emit(n) spawns n particles at the emitter;
// they move, grow and fade over their lifetime, advanced once per frame.
#pragma once

#include <vector>

#include "platform/frame_pass.h"
#include "platform/maths.h"
#include "platform/scene_object.h"

namespace ardeno {

enum class ParticleShape { Ring, Dot };

struct Particle {
    Vector3 position;  // local to the emitter
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
};

class ParticleEmitter : public Behaviour, public AdvancedEachFrame {
    ARDENO_BEHAVIOUR(ParticleEmitter, Behaviour)
public:
    ParticleShape shape = ParticleShape::Ring;
    float lifetime = 0.45f;
    float startSize = 20.0f;
    float endSize = 120.0f;
    Color startColor{1, 1, 1, 0.85f};
    Color endColor{1, 1, 1, 0.0f};
    float speed = 0.0f;  // outward speed of dots, units per second
    int maxParticles = 64;

    static void Describe(TypeBuilder<ParticleEmitter>& t);

    void Emit(int count);
    const std::vector<Particle>& Particles() const { return particles_; }
    long EmittedCount() const { return emitted_; }
    void AdvanceFrame(float deltaTime, float unscaledDeltaTime) override;

protected:
    void OnActivated() override { FramePasses::Join(this); }
    void OnDeactivated() override {
        FramePasses::Leave(this);
        particles_.clear();
    }

private:
    std::vector<Particle> particles_;
    long emitted_ = 0;
};

}  // namespace ardeno

ARDENO_ENUM_NAMES(ardeno::ParticleShape, {ardeno::ParticleShape::Ring, "Ring"},
                  {ardeno::ParticleShape::Dot, "Dot"});
