#pragma once
// A stand-in navigation agent: no path finding. The game only switches it on and off, stops and
// resumes it and reads its speed; Move translates the object directly.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

class NavMeshAgent : public Behaviour {
public:
    bool isStopped() const { return isStopped_; }
    void setIsStopped(bool stopped) { isStopped_ = stopped; }
    float speed() const { return speed_; }
    void setSpeed(float speed);

    // Translates by offset (world units) while enabled and not stopped.
    void Move(const Vector3& offset);

private:
    bool isStopped_ = false;
    float speed_ = 3.5f;
};

}  // namespace engine
