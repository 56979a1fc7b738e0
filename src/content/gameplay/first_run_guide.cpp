#include "content/gameplay/first_run_guide.h"

#include "content/gameplay/stage.h"
#include "content/ui_build.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/input_actions.h"
#include "platform/core/scene.h"
#include "platform/vehicle/vehicle.h"
#include "platform/walker/nav_graph.h"
#include "shell/pref_keys.h"
#include "shell/shell_state.h"

namespace content::gameplay {

namespace {

constexpr int kFirstLevel = 0;
constexpr int kFirstBackInParkingLevel = 6;  // the first bay to back into
constexpr float kStandingKmh = 2;            // the bus stands: the drive hint may show
constexpr float kDrivingKmh = 8;             // the player drives: the drive hint has done its work

engine::Vehicle* vehicle_of(const GameManager& gm) {
    engine::SceneObject* bus = gm.current_bus_object();
    return bus && bus->active_in_hierarchy() ? bus->get<engine::Vehicle>() : nullptr;
}

bool active(const engine::Ref<engine::SceneObject>& o) {
    return o && o->active_in_hierarchy();
}

}  // namespace

const std::vector<FirstRunGuide::HintInfo>& FirstRunGuide::hints() {
    static const std::vector<HintInfo> all = {
        {Hint::Drive, keys::GuideDrive, "Hold \u2191 or GO to drive"},
        {Hint::StopBox, keys::GuideStopBox, "Slow down and stop in the marked box"},
        {Hint::OpenDoor, keys::GuideOpenDoor, "Press OPEN DOOR"},
        {Hint::FollowArrow, keys::GuideFollowArrow, "Follow the arrow to the school"},
        {Hint::BackIn, keys::GuideBackIn, "Back in: hold \u2193"},
    };
    return all;
}

std::string FirstRunGuide::words_for(const HintInfo& info, engine::InputKind kind) {
    std::string out(info.words);
    // The keys the hints name, each said as the player's hands would do it.
    const struct {
        std::string_view key;
        engine::Action action;
    } named[] = {{"\u2191", engine::Action::Accelerate}, {"\u2193", engine::Action::Brake}};
    for (const auto& n : named) {
        const std::string label = engine::prompt_label(n.action, kind);
        if (label.empty()) continue;
        for (std::size_t at = out.find(n.key); at != std::string::npos;
             at = out.find(n.key, at + label.size()))
            out.replace(at, n.key.size(), label);
    }
    return out;
}

std::vector<FirstRunGuide::Hint> FirstRunGuide::hints_of(bool parking, bool career, int level) {
    if (parking && level == kFirstLevel) return {Hint::Drive, Hint::StopBox};
    if (parking && level == kFirstBackInParkingLevel) return {Hint::BackIn};
    if (career && !parking && level == kFirstLevel)
        return {Hint::Drive, Hint::StopBox, Hint::OpenDoor, Hint::FollowArrow};
    return {};
}

// The place the player drives to now, when it is a box to stop in (the next objective presses its
// door, or it is the last), the bus is within `near` metres of it, and, for `bay`, it is a bay to
// back into.
const Objective* FirstRunGuide::stop_ahead(float near, bool bay) const {
    ObjectiveTracker* tracker = ObjectiveTracker::of(scene());
    engine::SceneObject* bus = gm->current_bus_object();
    if (!tracker || !bus) return nullptr;
    const ObjectiveTrack& track = tracker->track();
    const Objective* goal = track.current();
    if (!goal || goal->kind != Objective::Kind::Drive || !ObjectiveTrack::shown(*goal))
        return nullptr;
    const Objective* after = track.after_current();
    const bool box = !after || after->kind == Objective::Kind::Press;
    if (!box || (bay && !goal->target->find_child("BayEnd"))) return nullptr;
    if (engine::ground_distance(bus->position(), goal->target->position()) > near) return nullptr;
    return goal;
}

bool FirstRunGuide::moment(Hint h) const {
    const engine::Vehicle* v = vehicle_of(*gm);
    switch (h) {
        case Hint::Drive:
            return v && !v->frozen() && v->speed_kmh() < kStandingKmh &&
                   active(gm->mainController) && (shell_state::Parking || gm->gameStart);
        case Hint::StopBox:
            return v && !v->frozen() && stop_ahead(kStopBoxNear, false);
        case Hint::OpenDoor:
            return active(gm->openDoorPanel) || active(gm->dropopenDoorPanel);
        case Hint::FollowArrow:
            return boarded_ && !gm->arrow.empty() && gm->arrow.front() &&
                   gm->arrow.front()->find_child("Glyph") &&
                   gm->arrow.front()->find_child("Glyph")->active_in_hierarchy();
        case Hint::BackIn:
            return v && !v->frozen() && stop_ahead(kBackInNear, true);
    }
    return false;
}

bool FirstRunGuide::moment_over(Hint h) const {
    const engine::Vehicle* v = vehicle_of(*gm);
    const ObjectiveTracker* tracker = ObjectiveTracker::of(scene());
    const void* goal = tracker ? tracker->track().current() : nullptr;
    switch (h) {
        case Hint::Drive:
            // Done as soon as the player does what it says: the accelerator pressed.
            return !v || v->speed_kmh() > kDrivingKmh || v->applied_input().throttle > 0;
        case Hint::StopBox:
        case Hint::BackIn:
            return !v || v->frozen() || goal != shown_for_;
        case Hint::OpenDoor:
            return !moment(h);
        case Hint::FollowArrow:
            return engine().clock().time - shown_at_ > kFollowSeconds;
    }
    return true;
}

// A panel over the driving: the mission's card, a reward offer, the pause, an outcome.
bool FirstRunGuide::panel_up() const {
    return gm->winOrlose || gm->is_paused() || gm->leaving_scene() || active(gm->startmission) ||
           active(gm->Takereward) || active(gm->levelPausePanel) || active(gm->LoadingPanel);
}

bool FirstRunGuide::dismissed() const {
    const engine::Input& in = engine().input();
    if (in.pointer_went_down() || in.any_key_went_down() || !in.presses().empty()) return true;
    for (const engine::Touch& t : in.touches())
        if (t.went_down) return true;
    return false;
}

void FirstRunGuide::show(Hint h) {
    for (const HintInfo& info : hints())
        if (info.hint == h) {
            engine().prefs().set_int(info.key, 1);
            if (words) words->text = words_for(info, engine().input().last_used());
        }
    current_ = h;
    shown_at_ = engine().clock().time;
    const ObjectiveTracker* tracker = ObjectiveTracker::of(scene());
    shown_for_ = tracker ? tracker->track().current() : nullptr;
}

void FirstRunGuide::update() {
    if (!gm) return;
    if (!set_up_) {
        set_up_ = true;
        const int level = shell_state::Parking ? gm->PcurrentLevel : gm->currentLevel;
        level_hints_ = hints_of(shell_state::Parking, shell_state::career, level);
    }
    // The door closes behind the last child: they are aboard, the way on is the arrow's.
    if (was_opened_ && !gm->opened) boarded_ = true;
    was_opened_ = gm->opened;

    // A tap or a key puts a hint away once it has been up long enough to read: a keyboard player
    // taps the steering keys all the time, and a hint gone at the next tap was never seen.
    const bool read = engine().clock().time - shown_at_ >= kReadSeconds;
    if (current_ && ((read && dismissed()) || moment_over(*current_))) current_.reset();
    if (!current_ && !panel_up()) {
        for (Hint h : level_hints_) {
            const HintInfo* info = nullptr;
            for (const HintInfo& i : hints())
                if (i.hint == h) info = &i;
            if (info && !engine().prefs().has_key(info->key) && moment(h)) {
                show(h);
                break;
            }
        }
    }
    // A hint up follows the player's hands: a pad picked up while it shows names the pad's
    // control, a key pressed the key's.
    if (current_ && words)
        for (const HintInfo& info : hints())
            if (info.hint == *current_) {
                std::string now = words_for(info, engine().input().last_used());
                if (words->text != now) words->text = std::move(now);
            }
    if (card) card->set_active(current_ && !panel_up());
}

void build_first_run_guide(Stage& st) {
    auto& canvas = ui::canvas(st.scene, "FirstRunGuide", 30);
    // In the middle of the screen, under the notices and above the door buttons, clear of the
    // driving controls in the corners.
    auto& card = ui::image(canvas, "GuideHint", ui::anchored({0.5f, 0}, {0, 440}, {620, 64}),
                           engine::Color::rgb(0xF5B700), "panel");
    card.get<engine::Image>()->raycast_target = false;
    auto& body = ui::fill(card, "Body", engine::Color::rgb(0x14233A, 0.94f));
    body.get<engine::UiRect>()->inset = 3;
    body.get<engine::Image>()->raycast_target = false;
    auto& words = ui::text(card, "GuideText", "", ui::centered({0, 0}, {596, 52}), 26,
                           engine::Color::rgb(0xFFFFFF));
    words.get<engine::Text>()->bold = true;
    card.set_active(false);
    auto& guide = canvas.add<FirstRunGuide>();
    guide.gm = st.gm;
    guide.card = card;
    guide.words = *words.get<engine::Text>();
}

}  // namespace content::gameplay
