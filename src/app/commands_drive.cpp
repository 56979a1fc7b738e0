// Commands about where things are in the world and the autopilot that moves the player there.
#include <cmath>
#include <sstream>

#include "app/arguments.h"
#include "app/runner.h"
#include "content/test_course.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/vehicle/autopilot.h"
#include "platform/vehicle/vehicle.h"
#include "platform/walker/character.h"
#include "platform/walker/nav_agent.h"
#include "platform/walker/nav_graph.h"

namespace automation {

namespace {

// Uses the stream's default six significant digits, so 1234567 prints as 1.23457e+06. The text
// goes only into reports; `near` compares the unrounded values.
std::string format_point(engine::Vec3 p) {
    std::ostringstream s;
    s << p.x << " " << p.y << " " << p.z;
    return s.str();
}

// `NAME [timeout S]`.
ArgError check_goal(const Args& a) {
    // The argument counts given at registration ensure that a[0] exists. An unquoted word cannot
    // be empty, so only a quoted name needs this test.
    if (a[0].quoted && a[0].text.empty()) return "an object name is needed";
    if (a.size() == 1) return std::nullopt;
    // Two arguments pass the registered range of 1 to 3 and are refused here. A quoted "timeout"
    // is refused too, since keywords are written without quotes.
    if (a.size() != 3 || a[1].quoted || a[1].text != "timeout")
        return "the goal may be followed only by timeout S";
    return check_seconds(a[2], true);
}

// Relies on check_goal having passed: three arguments can then only mean NAME timeout S, so a[2]
// holds a number.
double timeout_of(const Args& a, double fallback) {
    return a.size() == 3 ? number_of(a[2]) : fallback;
}

// The walking player: the first active walker not in a vehicle.
engine::Character* walking_player(engine::Scene& scene) {
    for (auto* c : scene.all<engine::Character>())
        if (c->is_active_and_enabled() && !c->seated()) return c;
    return nullptr;
}

std::string metres(float d) {
    std::ostringstream s;
    // With std::fixed the precision counts decimals, not significant digits: 12.34 gives "12.3 m".
    s.precision(1);
    s << std::fixed << d << " m";
    return s.str();
}

constexpr float kArrived = 2;  // metres from the goal that count as there

// Walks by polling: each pass looks at the state, then runs one frame. The checks go from lost
// objects through boarding and arrival to the time limit, because the later ones read through the
// references that the first one tests.
Flow walk_to(Runner& r, const Args& a) {
    std::string err;
    auto* goal = r.resolve(a[0].text, err);
    if (!goal) {
        r.set_failure(err);
        return Flow::Fail;
    }
    // The scene can be asked for without a test, since resolve has already failed when no scene is
    // running.
    engine::Character* player = walking_player(r.engine().scene());
    if (!player) {
        r.set_failure("no walking player is in the scene");
        return Flow::Fail;
    }
    // Frames run inside the loop and may destroy any of these objects. The references are tested
    // on every pass, which the raw pointers above would not allow.
    engine::Ref<engine::SceneObject> goal_ref(goal);
    engine::Ref<engine::Character> walker(player);
    auto* agent = player->object().get<engine::NavAgent>();
    // A walker without an agent gets one here, and it stays on the object after the command, so a
    // later walkto finds it.
    if (!agent) agent = &player->object().add<engine::NavAgent>();
    engine::Ref<engine::NavAgent> agent_ref(agent);
    engine::Vec3 planned = goal->position();
    // A goal with no route at the outset fails at once, before a frame has run, instead of using
    // up the timeout.
    if (!agent->set_destination(planned)) {
        r.set_failure("no way on foot to " + a[0].text);
        return Flow::Fail;
    }
    // Time is counted in frames, not by the clock: the default 120 s at 60 frames per second is
    // 7200 frames.
    const int limit = r.frames_for(timeout_of(a, 120));
    for (int f = 0;; ++f) {
        if (!goal_ref || !walker || !agent_ref) {
            r.set_failure("the walk to " + a[0].text + " ended: the walker or the goal is gone");
            return Flow::Fail;
        }
        if (walker->seated()) {
            r.set_failure("the walking player got into a vehicle on the way to " + a[0].text);
            return Flow::Fail;
        }
        engine::Vec3 at = walker->object().position(), there = goal_ref->position();
        float left = engine::ground_distance(at, there);
        // Tested before the limit, so arriving on the very last frame still succeeds, and a player
        // who already stands within 2 m succeeds without running a frame.
        if (left <= kArrived) {
            // Without the stop the agent would keep its destination and walk on while the
            // following commands run.
            agent_ref->stop();
            return Flow::Continue;
        }
        if (f >= limit) {
            agent_ref->stop();
            r.set_failure("the walking player did not reach " + a[0].text + " in " +
                          (a.size() == 3 ? a[2].text : "120") + " s (" + metres(left) + " away)");
            return Flow::Fail;
        }
        // A goal that walks away is followed.
        if (engine::ground_distance(planned, there) > 1 ||
            (!agent_ref->has_path() && left > kArrived)) {
            // Drift is measured from the last planned point, not from the last frame. A goal
            // moving 0.4 m a frame is replanned on the third frame, at 1.2 m, so slow movement
            // adds up and small jitter causes no new search.
            planned = there;
            // The result is not looked at: while the agent has no path, the next pass asks again,
            // until the time limit ends the walk.
            agent_ref->set_destination(planned);
        }
        if (!r.run_frames(1)) return Flow::Quit;
    }
}

// The bus in play: the active vehicle with a driver in it, else the first active vehicle.
engine::Vehicle* bus_in_play(engine::Scene& scene) {
    // Remembers the fallback while the search goes on, since a vehicle with a driver may come
    // later in the list.
    engine::Vehicle* first = nullptr;
    for (auto* v : scene.all<engine::Vehicle>()) {
        if (!v->is_active_and_enabled()) continue;
        if (!first) first = v;
        // A vehicle need not have an entry component. One without it can only be chosen as the
        // fallback.
        auto* entry = v->object().get<engine::VehicleEntry>();
        if (entry && entry->driver()) return v;
    }
    return first;
}

// Metres from where a goal last stood within which the bus, when the goal is gone, took it.
constexpr float kGoneGoalReach = 15;

// Follows the same frame-by-frame pattern as walk_to, with two more ways to succeed: the goal
// vanishing near the bus, and the bus being frozen.
Flow drive_to(Runner& r, const Args& a) {
    std::string err;
    auto* goal = r.resolve(a[0].text, err);
    if (!goal) {
        r.set_failure(err);
        return Flow::Fail;
    }
    engine::Vehicle* bus = bus_in_play(r.engine().scene());
    if (!bus) {
        r.set_failure("no bus is in play");
        return Flow::Fail;
    }
    // As on foot, the frames may remove the goal, the bus or its pilot, so the loop holds
    // references and tests them before use.
    engine::Ref<engine::SceneObject> goal_ref(goal);
    engine::Ref<engine::Vehicle> bus_ref(bus);
    auto* pilot = bus->object().get<engine::Autopilot>();
    if (!pilot) pilot = &bus->object().add<engine::Autopilot>();
    engine::Ref<engine::Autopilot> pilot_ref(pilot);
    engine::Vec3 planned = goal->position();
    pilot->drive_to(planned);
    const int limit = r.frames_for(timeout_of(a, 120));
    // Kept apart from `planned`, which may lag behind a moving goal by up to 3 m. This one is
    // refreshed before every frame, so it tells where the goal stood just before it vanished.
    engine::Vec3 last_seen = planned;
    for (int f = 0;; ++f) {
        // A checkpoint is removed by the rules as the bus drives into it: that drive got there.
        if (!goal_ref && bus_ref && pilot_ref &&
            engine::ground_distance(bus_ref->object().position(), last_seen) <= kGoneGoalReach) {
            // Ends the autopilot's drive on success too, so that it does not keep steering towards
            // a goal that no longer exists.
            pilot_ref->cancel();
            return Flow::Continue;
        }
        // A missing goal gets here only when the bus is more than 15 m from where it last stood. A
        // goal that vanishes with the bus 40 m away is therefore a failure, while at 10 m it
        // counted as reached above.
        if (!goal_ref || !bus_ref || !pilot_ref) {
            r.set_failure("the drive to " + a[0].text + " ended: the bus or the goal is gone");
            return Flow::Fail;
        }
        // A rule that freezes the bus (a stop, a cut-scene) ends the drive there.
        if (bus_ref->frozen() || pilot_ref->arrived()) {
            // Success does not prove that the bus is at the goal: one frozen 200 m short of it
            // also continues. A script that depends on the place can follow with `near`.
            pilot_ref->cancel();
            return Flow::Continue;
        }
        if (f >= limit) {
            pilot_ref->cancel();
            // Both references were tested earlier in this pass and no frame has run since, so the
            // distance can still be measured for the message.
            float left =
                engine::ground_distance(bus_ref->object().position(), goal_ref->position());
            r.set_failure("the bus did not reach " + a[0].text + " in " +
                          (a.size() == 3 ? a[2].text : "120") + " s (" + metres(left) + " away)");
            return Flow::Fail;
        }
        engine::Vec3 there = goal_ref->position();
        last_seen = there;
        // A goal that shifts by 2 m keeps the current plan; past 3 m from the planned point the
        // pilot is sent to the new position.
        if (engine::ground_distance(planned, there) > 3) {
            planned = there;
            pilot_ref->drive_to(planned);
        }
        if (!r.run_frames(1)) return Flow::Quit;
    }
}

}  // namespace

// Each entry gives the least and greatest argument count, a validator and the code to run.
// Validators run while the script is loaded, so they can judge only the text, not the scene.
void register_drive_commands(CommandTable& t) {
    t.action("driveto", {1, 3, check_goal, drive_to});
    // Not a scene of the game: a test course in place of the running scene.
    t.action("course", {1, 1,
                        [](const Args& a) -> ArgError {
                            // An unknown course stops the script at load, which is what lets the
                            // action below dereference the lookup without testing it.
                            if (content::test_course(a[0].text)) return std::nullopt;
                            std::string names;
                            for (const auto& n : content::test_course_names())
                                names += (names.empty() ? "" : ", ") + n;
                            return "no test course \"" + a[0].text + "\" (there are: " + names +
                                   ")";
                        },
                        [](Runner& r, const Args& a) {
                            r.engine().start_with(content::kTestCourseScene,
                                                  *content::test_course(a[0].text));
                            return Flow::Continue;
                        }});
    t.action("walkto", {1, 3, check_goal, walk_to});
    t.condition("near", {5, 5,
                         [](const Args& a) -> std::optional<std::string> {
                             // Arguments 1 to 3 are coordinates, which may be negative, and
                             // argument 4 is a distance, which may not. The name in a[0] is left
                             // alone because objects can be looked up only once a scene runs.
                             for (std::size_t i = 1; i < 4; ++i)
                                 if (auto e = check_measure(a[i])) return e;
                             return check_measure(a[4], true);
                         },
                         [](Runner& r, const Args& a) {
                             // The validator has accepted these texts, so parse_number has a value
                             // to dereference.
                             engine::Vec3 want{static_cast<float>(*parse_number(a[1].text)),
                                               static_cast<float>(*parse_number(a[2].text)),
                                               static_cast<float>(*parse_number(a[3].text))};
                             double within = *parse_number(a[4].text);
                             std::string expected =
                                 a[0].text + " within " + a[4].text + " of " + format_point(want);
                             std::string err;
                             auto* o = r.resolve(a[0].text, err);
                             // A missing object makes the condition false instead of ending the
                             // script, so `until near` can wait for an object that appears later.
                             if (!o) return Check{false, expected, err};
                             engine::Vec3 at = o->position();
                             // Height counts: an object at 0 5 0 is 5 away from 0 0 0, so a
                             // distance of 4 is not met. Exactly 5 is met, as the comparison
                             // includes the limit.
                             double d = engine::length(at - want);
                             std::ostringstream found;
                             found << a[0].text << " at " << format_point(at) << ", " << d
                                   << " away";
                             return Check{d <= within, expected, found.str()};
                         }});
}

}  // namespace automation
