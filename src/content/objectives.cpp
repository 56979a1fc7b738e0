#include "content/objectives.h"

#include "platform/core/scene.h"

namespace content {

void ObjectiveTrack::reset(const LevelObjectives* objectives) {
    steps_ = objectives ? objectives->steps : std::vector<Objective>{};
    seen_.assign(steps_.size(), false);
    next_ = 0;
    update();
}

const Objective* ObjectiveTrack::current() const {
    return next_ < steps_.size() ? &steps_[next_] : nullptr;
}

const Objective* ObjectiveTrack::after_current() const {
    return next_ + 1 < steps_.size() ? &steps_[next_ + 1] : nullptr;
}

void ObjectiveTrack::advance() {
    if (next_ < steps_.size()) ++next_;
    update();
}

bool ObjectiveTrack::shown(const Objective& o) {
    return o.target && o.target->active_in_hierarchy();
}

void ObjectiveTrack::update() {
    while (next_ < steps_.size()) {
        const Objective& o = steps_[next_];
        if (o.kind == Objective::Kind::Wait || o.kind == Objective::Kind::Press) return;
        if (!o.target) {  // gone: driven through, or removed by a rule
            ++next_;
            continue;
        }
        if (o.target->active_in_hierarchy()) {
            seen_[next_] = true;
            return;
        }
        if (!seen_[next_]) return;  // not shown yet
        ++next_;                    // shown, then switched off
    }
}

const LevelObjectives* active_objectives(const engine::Scene& scene) {
    for (auto* o : scene.all<LevelObjectives>())
        if (o->object().active_in_hierarchy()) return o;
    return nullptr;
}

}  // namespace content
