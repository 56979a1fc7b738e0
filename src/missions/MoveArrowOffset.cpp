#include "missions/MoveArrowOffset.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

void MoveArrowOffset::start() {
    rend = object().get<engine::MeshRenderer>();
}

void MoveArrowOffset::update() {
    if (!rend) return;
    // A texture repeats every width, so only the fraction shows; keeping just that keeps the
    // offset precise however long the scene runs.
    double offset = std::fmod(engine().clock().time * scrollSpeed, 1.0);
    rend->own_material().texture_offset = {static_cast<float>(offset), 0};
}
