#pragma once
// One small asynchronous job run by WorkflowManager, such as showing one ad: Work starts it,
// Update runs once a frame while it is current, and it ends itself with WorkflowManager's Exit.
// TimeOut is the manager giving up on an SDK that never reported back: the job ends on its
// failure path.

#include <memory>

class Workflow : public std::enable_shared_from_this<Workflow> {
public:
    virtual ~Workflow() = default;
    virtual void Work() {}
    virtual void Update() {}
    virtual void TimeOut() {}
    // Whether the SDK said the ad is on screen (the player may take a while with it).
    virtual bool Opened() const { return false; }
    virtual const char* Name() const = 0;
};
