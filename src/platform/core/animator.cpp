/*
 * Plays keyed position clips and calls their events. Triggers and bool changes both lead to
 * play(), which rewinds the shared playback state; each update uses up matching triggers first,
 * then advances the clip. A trigger set while the animator is off waits for a later update, but a
 * bool changed then is stored without starting its clip.
 */
#include "platform/core/animator.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace engine {

float AnimationClip::length() const {
    float end = 0;
    if (!position_keys.empty()) end = position_keys.back().time;
    // A late event lengthens the clip: keys ending at 1 s and an event at 2 s give 2 s, with the
    // last position held.
    if (!events.empty()) end = std::max(end, events.back().time);
    return end;
}

Vec3 AnimationClip::sample(float t) const {
    if (position_keys.empty()) return {};
    if (t <= position_keys.front().time) return position_keys.front().position;
    for (std::size_t i = 1; i < position_keys.size(); ++i) {
        const PositionKey& a = position_keys[i - 1];
        const PositionKey& b = position_keys[i];
        if (t <= b.time) {
            float span = b.time - a.time;
            // Between keys at 1 s and 3 s, t = 1.5 lies a quarter of the way.
            return span > 0 ? lerp(a.position, b.position, (t - a.time) / span) : b.position;
        }
    }
    return position_keys.back().position;
}

void Animator::add_clip(AnimationClip clip) {
    // The name is copied first because the next line moves the whole clip away.
    std::string name = clip.name;
    clips_[name] = std::move(clip);
}

void Animator::add_trigger_transition(const std::string& trigger, const std::string& clip) {
    trigger_transitions_[trigger] = clip;
}

void Animator::add_bool_transition(const std::string& name, bool value, const std::string& clip) {
    bool_transitions_.push_back({name, value, clip});
}

void Animator::set_trigger(const std::string& trigger) {
    triggers_.insert(trigger);
    if (is_active_and_enabled()) apply_pending_triggers();
}

void Animator::reset_trigger(const std::string& trigger) {
    triggers_.erase(trigger);
}

void Animator::set_bool(const std::string& name, bool value) {
    bool before = get_bool(name);
    bools_[name] = value;
    // Callers may set the same value every frame without restarting the clip. An unset parameter
    // reads as false, so setting it to false first starts nothing.
    if (before == value || !is_active_and_enabled()) return;
    for (const BoolTransition& t : bool_transitions_)
        if (t.parameter == name && t.value == value) {
            play(t.clip);
            break;
        }
}

bool Animator::get_bool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::play(const std::string& clip) {
    auto it = clips_.find(clip);
    if (it == clips_.end()) return;
    current_ = clip;
    playing_ = true;
    time_ = 0;
    next_event_ = 0;
    // Taken anew at each start, so a relative clip continues from wherever the object now stands.
    origin_ = object().local_position();
    const AnimationClip& c = it->second;
    if (!c.position_keys.empty())
        object().set_local_position((c.relative ? origin_ : Vec3{}) + c.sample(0));
}

void Animator::apply_pending_triggers() {
    // Matching triggers are used in name order, each restarting playback, so the last one's clip
    // remains.
    for (auto it = triggers_.begin(); it != triggers_.end();) {
        auto t = trigger_transitions_.find(*it);
        if (t == trigger_transitions_.end()) {
            ++it;
            continue;
        }
        std::string clip = t->second;
        it = triggers_.erase(it);
        play(clip);
    }
}

void Animator::advance(float dt) {
    auto it = clips_.find(current_);
    if (!playing_ || it == clips_.end()) return;
    const AnimationClip& c = it->second;
    time_ = std::min(time_ + dt, c.length());
    if (!c.position_keys.empty())
        object().set_local_position((c.relative ? origin_ : Vec3{}) + c.sample(time_));
    // Cleared before the events run, so that a play() called by one of them keeps its clip
    // running.
    if (time_ >= c.length()) playing_ = false;
    // Events up to now, each once; an event may start another clip, which ends this pass.
    std::string playing_clip = current_;
    while (next_event_ < c.events.size() && c.events[next_event_].time <= time_) {
        // The index moves on before the call, so a play() inside it can reset the index to 0 and
        // have that stand.
        const AnimationClip::Event& e = c.events[next_event_++];
        if (e.call) e.call();
        // An index of 0 reveals a restart of the same clip, which comparing names would miss.
        if (current_ != playing_clip || next_event_ == 0 || object().destroyed()) break;
    }
}

void Animator::on_enable() {
    if (!default_clip.empty()) play(default_clip);
}

void Animator::update() {
    apply_pending_triggers();
    advance(static_cast<float>(engine().clock().delta_time));
}

}  // namespace engine
