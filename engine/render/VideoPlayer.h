#pragma once
// A video clip slot on an object. The engine decodes no video: the component only names a clip,
// so content can say whether a promotion has one to show.

#include "engine/core/Component.h"

#include <string>

namespace engine {

class VideoPlayer final : public Behaviour {
public:
    std::string clip;  // the clip's asset name; empty: none
    bool hasClip() const { return !clip.empty(); }
};

}  // namespace engine
