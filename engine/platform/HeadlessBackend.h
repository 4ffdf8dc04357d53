#pragma once
// No window, no device events, and a fixed frame time, so the same run gives the same frames.

#include "engine/platform/PlatformBackend.h"

namespace engine {

class HeadlessBackend final : public PlatformBackend {
public:
    bool init(const AppOptions& options) override;
    bool pollEvents(InputFeed&) override { return true; }
    double beginFrame() override { return dt_; }
    void endFrame() override {}
    void shutdown() override {}

private:
    double dt_ = AppOptions::kDefaultDt;
};

}  // namespace engine
