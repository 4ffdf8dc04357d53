#pragma once
// A marker for a point of interest on a model (a flyer's launch point); it carries no data.

#include "engine/core/Component.h"

class GizmoPosition : public engine::Behaviour {};
