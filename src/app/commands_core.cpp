// Time, pointer, keys, buttons, preferences and the scene's objects.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <sstream>

#include "app/arguments.h"
#include "app/runner.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui.h"
#include "shell/scene_index.h"

namespace automation {

namespace {

using engine::PointerEvent;
using engine::Vec2;

// Checks the first `count` arguments and reports the first bad one. The caller must know that many
// are present; `tap` and `drag` do, because their argument counts are fixed.
std::optional<std::string> coordinates(const Args& args, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (auto e = check_coordinate(args[i])) return e;
    return std::nullopt;
}

// Dereferences the parse result unchecked, so it may be used only on an argument whose check has
// already accepted it as a number.
double num(const Args& args, std::size_t i) {
    return *parse_number(args[i].text);
}

// A stream prints six significant digits by default, so 0.3333333 is shown as 0.333333. The
// conditions compare the full value, and a failed one can therefore show a number that looks equal
// to the one wanted.
std::string format_number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Buttons bound to an operation (and argument, when given).
std::vector<engine::Button*> bound_buttons(Runner& r, const Args& args) {
    // With no scene the list is empty, so `click`, `clickable` and `unclickable` all fail rather
    // than touch a scene that isn't there.
    std::vector<engine::Button*> out;
    if (!r.engine().has_scene()) return out;
    // Stays empty when the script gives no argument, and the loop then accepts every button that
    // calls the operation, whatever its own argument is.
    std::optional<int> arg;
    if (args.size() > 1) arg = parse_int(args[1].text);
    for (auto* b : r.engine().scene().all<engine::Button>()) {
        if (!b->calls(args[0].text)) continue;
        if (arg && b->argument != arg) continue;
        out.push_back(b);
    }
    return out;
}

// What `click` and the two clickable conditions count as ready: all three tests must hold, and the
// last one also fails when a parent is inactive. `press` doesn't use this; it asks only that the
// object be active.
bool usable(const engine::Button& b) {
    return b.clickable && b.enabled() && b.object().active_in_hierarchy();
}

std::string describe_binding(const Args& args) {
    return args[0].text + (args.size() > 1 ? " " + args[1].text : "");
}

// Shared check for the commands that name a button by its operation. The limits are those of a
// 32-bit int because bound_buttons reads the argument with parse_int.
std::optional<std::string> op_and_optional_int(const Args& args) {
    if (args.size() > 1) return check_whole(args[1], INT32_MIN, INT32_MAX, "a button's argument");
    return std::nullopt;
}

// The screen point over an object's centre: UI elements through the canvas, world objects
// through the main camera.
std::optional<Vec2> canvas_point_of(Runner& r, engine::SceneObject& o) {
    // A UI rectangle is already in canvas units, so it needs no camera and this case must come
    // before the camera lookup.
    if (auto* rect = o.get<engine::UiRect>()) return rect->canvas_rect().center();
    engine::Camera* cam = engine::main_camera(r.engine().scene());
    if (!cam) return std::nullopt;
    engine::Vec3 world = o.position();
    // A sprite is aimed at by the middle of its drawn bounds, since the object's position need not
    // be there. The depth still comes from the object.
    if (auto* sprite = o.get<engine::SpriteRenderer>()) {
        Vec2 c = sprite->world_bounds().center();
        world = {c.x, c.y, world.z};
    }
    engine::Vec3 sp = cam->world_to_screen(world);
    // The camera answers in screen pixels while pointer events take canvas points, so the result
    // is converted once more.
    return r.engine().screen().screen_to_canvas({sp.x, sp.y});
}

// Press and release go in separate frames, so the game sees the pointer down for one whole frame.
// The second frame handles the release before the next command runs. If the run ends after the
// first frame, no release is sent.
Flow tap_at(Runner& r, Vec2 p) {
    r.pointer(PointerEvent::Type::Down, p);
    if (!r.run_frames(1)) return Flow::Quit;
    r.pointer(PointerEvent::Type::Up, p);
    return r.run_frames(1) ? Flow::Continue : Flow::Quit;
}

// A press goes through the input stage like a click, so the command runs the frame that
// carries it; the next command sees its effect.
Flow press_in_next_frame(Runner& r, engine::Button& b) {
    r.engine().input().queue_press(b);
    return r.run_frames(1) ? Flow::Continue : Flow::Quit;
}

// The object's own text wins over a child's. An object without text and one whose text is empty
// both give an empty string; has_text tells them apart.
std::string text_of(const engine::SceneObject& o) {
    if (auto* t = o.get<engine::Text>()) return t->text;
    if (auto* t = o.get_in_children<engine::Text>()) return t->text;
    return {};
}

bool has_text(const engine::SceneObject& o) {
    return o.get<engine::Text>() || o.get_in_children<engine::Text>();
}

// Keeps a text on one output line and unambiguous: a line break becomes \n, and a backslash is
// doubled so that a typed backslash followed by n doesn't look like a line break.
std::string quote(const std::string& s) {
    std::string q = "\"";
    for (char c : s) {
        if (c == '\n')
            q += "\\n";
        else if (c == '"')
            q += "\\\"";
        else if (c == '\\')
            q += "\\\\";
        else
            q += c;
    }
    return q + "\"";
}

// "x y z rx ry rz": world position, then rotation as Euler degrees (z-x-y order), each to three
// decimals with no negative zero, so scripts and bug reports compare as text.
std::string describe_pose(const engine::SceneObject& o) {
    auto fixed = [](float v, bool angle = false) {
        char buf[32];
        // Rounding comes before the two corrections because it is what creates their cases:
        // 359.9996 becomes 360 and then 0, and -0.0004 becomes -0.0, which equals 0 and is
        // replaced by a plain zero.
        double d = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
        if (angle && d >= 360) d -= 360;  // 359.9996 rounds to 0, not 360
        if (d == 0) d = 0;                // no "-0.000"
        std::snprintf(buf, sizeof buf, "%.3f", d);
        return std::string(buf);
    };
    engine::Vec3 p = o.position();
    engine::Vec3 e = o.rotation().to_euler();
    // Only the rotation is marked as an angle; a position of 360 must stay 360.
    return fixed(p.x) + " " + fixed(p.y) + " " + fixed(p.z) + " " + fixed(e.x, true) + " " +
           fixed(e.y, true) + " " + fixed(e.z, true);
}

}  // namespace

// Each entry holds the fewest and most arguments, a check or nullptr, and the body. Bodies
// dereference parsed numbers without testing them, so loosening a check means changing its body
// too. An action answers with a Flow, and sets a failure message before it returns Fail; a
// condition answers with a Check holding the verdict, what was wanted and what was found.
void register_core_commands(CommandTable& t) {
    t.action("wait", {1, 1, [](const Args& a) { return check_seconds(a[0]); },
                      [](Runner& r, const Args& a) {
                          return r.run_frames(r.frames_for(num(a, 0))) ? Flow::Continue
                                                                       : Flow::Quit;
                      }});
    t.action("frames", {1, 1, [](const Args& a) { return check_frames(a[0]); },
                        [](Runner& r, const Args& a) {
                            // The check's limit of 86400 * 60 = 5184000 frames fits an int, so
                            // parse_int has a value here.
                            return r.run_frames(*parse_int(a[0].text)) ? Flow::Continue
                                                                       : Flow::Quit;
                        }});
    t.action("click", {1, 2, op_and_optional_int, [](Runner& r, const Args& a) {
                           std::vector<engine::Button*> ready;
                           for (auto* b : bound_buttons(r, a))
                               if (usable(*b)) ready.push_back(b);
                           // Both none and several are failures: with two ready buttons the press
                           // would depend on the order in which the scene lists them. Adding the
                           // button's argument in the script narrows the choice.
                           if (ready.size() != 1) {
                               r.set_failure(std::to_string(ready.size()) +
                                             " active, clickable buttons are bound to " +
                                             describe_binding(a) + " (need exactly one)");
                               return Flow::Fail;
                           }
                           return press_in_next_frame(r, *ready.front());
                       }});
    t.action("press", {1, 1, nullptr, [](Runner& r, const Args& a) {
                           std::string err;
                           auto* o = r.resolve(a[0].text, err);
                           // A failed lookup leaves b null as well, so the chain below tests o
                           // first and reports the lookup error instead of a missing button.
                           auto* b = o ? o->get<engine::Button>() : nullptr;
                           if (!o)
                               r.set_failure(err);
                           else if (!o->active_in_hierarchy())
                               r.set_failure(a[0].text + " is not active");
                           else if (!b)
                               r.set_failure(a[0].text + " has no button");
                           // Repeats the conditions of the chain above, which only chose the
                           // message. A new failure case has to be added in both places.
                           if (!o || !b || !o->active_in_hierarchy()) return Flow::Fail;
                           return press_in_next_frame(r, *b);
                       }});
    t.action("tap",
             {2, 2, [](const Args& a) { return coordinates(a, 2); },
              [](Runner& r, const Args& a) {
                  return tap_at(r, {static_cast<float>(num(a, 0)), static_cast<float>(num(a, 1))});
              }});
    t.action("tapon", {1, 1, nullptr, [](Runner& r, const Args& a) {
                           std::string err;
                           auto* o = r.resolve(a[0].text, err);
                           if (!o) {
                               r.set_failure(err);
                               return Flow::Fail;
                           }
                           // Only the position is worked out here. Nothing tests that the object
                           // is active or that it is the one that receives the tap.
                           auto p = canvas_point_of(r, *o);
                           if (!p) {
                               r.set_failure("no camera draws " + a[0].text);
                               return Flow::Fail;
                           }
                           return tap_at(r, *p);
                       }});
    t.action("drag", {5, 5,
                      [](const Args& a) {
                          if (auto e = coordinates(a, 4)) return e;
                          return check_seconds(a[4]);
                      },
                      [](Runner& r, const Args& a) {
                          Vec2 from{static_cast<float>(num(a, 0)), static_cast<float>(num(a, 1))};
                          Vec2 to{static_cast<float>(num(a, 2)), static_cast<float>(num(a, 3))};
                          // At least one step, so that a drag of 0 seconds still sends a move and
                          // the division below never has a zero divisor.
                          int steps = std::max(1, r.frames_for(num(a, 4)));
                          r.pointer(PointerEvent::Type::Down, from);
                          if (!r.run_frames(1)) return Flow::Quit;
                          for (int i = 1; i <= steps; ++i) {
                              // Counting from 1 makes the last fraction exactly 1: four steps give
                              // 0.25, 0.5, 0.75 and 1, so the pointer is at the end point before
                              // it is released. Each point is worked out from the start, so
                              // rounding errors don't add up.
                              float f = static_cast<float>(i) / static_cast<float>(steps);
                              r.pointer(PointerEvent::Type::Move, from + (to - from) * f);
                              if (!r.run_frames(1)) return Flow::Quit;
                          }
                          // The release has a frame of its own, so a drag takes two frames more
                          // than its steps: one for the press and one for this.
                          r.pointer(PointerEvent::Type::Up, to);
                          return r.run_frames(1) ? Flow::Continue : Flow::Quit;
                      }});
    t.action("key", {2, 2,
                     [](const Args& a) {
                         if (auto e = check_key_name(a[0])) return e;
                         return check_keyword(a[1], {"down", "up"});
                     },
                     [](Runner& r, const Args& a) {
                         // Only queues the change and runs no frame, unlike `hold`. Several `key`
                         // lines in a row can thus reach the game together, and a later command
                         // has to run the frames.
                         r.engine().input().queue_key(a[0].text, a[1].text == "down");
                         return Flow::Continue;
                     }});
    t.action("hold", {2, 2,
                      [](const Args& a) -> std::optional<std::string> {
                          if (auto e = check_key_name(a[0])) return e;
                          return check_seconds(a[1]);
                      },
                      [](Runner& r, const Args& a) {
                          // Down for at least one frame, so the game sees the key held.
                          r.engine().input().queue_key(a[0].text, true);
                          if (!r.run_frames(std::max(1, r.frames_for(num(a, 1)))))
                              return Flow::Quit;
                          // The release is queued after the held frames and needs one more frame
                          // to be handled, so `hold` takes one frame longer than the time given.
                          r.engine().input().queue_key(a[0].text, false);
                          return r.run_frames(1) ? Flow::Continue : Flow::Quit;
                      }});
    t.action("pref set", {3, 3,
                          [](const Args& a) -> std::optional<std::string> {
                              if (auto e = check_keyword(a[1], {"int", "float", "string"}))
                                  return e;
                              // The value is checked against the type word, which is why that word
                              // is checked first. A string takes whatever text is given, quoted or
                              // not.
                              if (a[1].text == "int")
                                  return check_whole(a[2], INT32_MIN, INT32_MAX, "an int");
                              if (a[1].text == "float") return check_float(a[2]);
                              return std::nullopt;
                          },
                          [](Runner& r, const Args& a) {
                              auto& p = r.engine().prefs();
                              const std::string& type = a[1].text;
                              if (type == "int")
                                  p.set_int(a[0].text, *parse_int(a[2].text));
                              else if (type == "float")
                                  p.set_float(a[0].text,
                                              static_cast<float>(*parse_number(a[2].text)));
                              else
                                  p.set_string(a[0].text, a[2].text);
                              return Flow::Continue;
                          }});
    t.action("print pref", {1, 1, nullptr, [](Runner& r, const Args& a) {
                                auto v = r.engine().prefs().lookup(a[0].text);
                                r.out() << (v ? v->to_text() : "missing") << "\n";
                                return Flow::Continue;
                            }});
    t.action("print scene",
             {0, 0, nullptr, [](Runner& r, const Args&) {
                  // -1 stands for no scene, as it does in the `scene` condition below.
                  r.out() << (r.engine().has_scene() ? r.engine().scene().index() : -1) << "\n";
                  return Flow::Continue;
              }});
    t.action("print tree", {0, 0, nullptr, [](Runner& r, const Args&) {
                                // Having no scene is not an error here: nothing is printed and the
                                // script goes on.
                                if (!r.engine().has_scene()) return Flow::Continue;
                                r.engine().scene().for_each_object([&](engine::SceneObject& o) {
                                    r.out() << o.path() << " [" << o.tag << "] "
                                            << (o.active_in_hierarchy() ? "active" : "inactive");
                                    // Shows only the text on the object itself, whereas the `text`
                                    // condition also looks at its children.
                                    if (auto* text = o.get<engine::Text>())
                                        r.out() << " " << quote(text->text);
                                    r.out() << "\n";
                                });
                                return Flow::Continue;
                            }});
    t.action("print pose", {1, 1, nullptr, [](Runner& r, const Args& a) {
                                std::string err;
                                auto* o = r.resolve(a[0].text, err);
                                if (!o) {
                                    r.set_failure(err);
                                    return Flow::Fail;
                                }
                                r.out() << describe_pose(*o) << "\n";
                                return Flow::Continue;
                            }});
    t.action("print log", {0, 0, nullptr, [](Runner& r, const Args&) {
                               // Prints the journal, while the `log` condition asks has_line and
                               // counts lines(); keep the two sources in mind when comparing their
                               // output.
                               for (const auto& line : r.engine().log().journal())
                                   r.out() << line << "\n";
                               return Flow::Continue;
                           }});

    // ---- Conditions ----
    t.condition(
        "scene",
        {1, 1,
         [](const Args& a) {
             return check_whole(a[0], scene_index::StartUp, scene_index::PuzzlePlay,
                                "a scene index");
         },
         [](Runner& r, const Args& a) {
             // A scene counts once it has run its first frame, so the next
             // command acts on a live scene whose start steps are done.
             auto& e = r.engine();
             int now = e.has_scene() ? e.scene().index() : -1;
             bool ready = e.has_scene() && e.scene().ready();
             std::string found = "scene " + std::to_string(now);
             // Without this note a failure in the right scene would read as wanting scene 3 and
             // finding scene 3.
             if (now == *parse_int(a[0].text) && !ready) found += " before its first frame";
             return Check{now == *parse_int(a[0].text) && ready, "scene " + a[0].text, found};
         }});
    for (bool want_active : {true, false}) {
        // Registers both conditions from one body. The flag is captured by value because the
        // stored function is called after the loop variable is gone.
        t.condition(want_active ? "active" : "inactive",
                    {1, 1, nullptr, [want_active](Runner& r, const Args& a) {
                         std::string err;
                         auto* o = r.resolve(a[0].text, err);
                         std::string want = a[0].text + (want_active ? " active" : " inactive");
                         // An object that can't be found fails `inactive` as well as `active`, so
                         // a mistyped path doesn't pass as an inactive object.
                         if (!o) return Check{false, want, err};
                         bool active = o->active_in_hierarchy();
                         return Check{active == want_active, want,
                                      a[0].text + (active ? " active" : " inactive")};
                     }});
    }
    t.condition("text",
                {2, 2, nullptr, [](Runner& r, const Args& a) {
                     std::string err;
                     auto* o = r.resolve(a[0].text, err);
                     if (!o) return Check{false, quote(a[1].text), err};
                     // Tested before the comparison, so that expecting an empty text doesn't
                     // succeed on an object that has no text at all.
                     if (!has_text(*o))
                         return Check{false, quote(a[1].text), a[0].text + " shows no text"};
                     std::string shown = text_of(*o);
                     return Check{shown == a[1].text, quote(a[1].text), quote(shown)};
                 }});
    t.condition("pref",
                {2, 2, nullptr, [](Runner& r, const Args& a) {
                     auto v = r.engine().prefs().lookup(a[0].text);
                     std::string found = v ? v->to_text() : "missing";
                     const std::string& want = a[1].text;
                     bool ok;
                     if (!v)
                         ok = want == "missing" && !a[1].quoted;
                     else if (v->type == engine::StoredValue::Type::String)
                         ok = v->string_value == want;
                     else {
                         // A wanted text that isn't a number leaves n empty, and the condition
                         // fails instead of stopping the script at parsing.
                         auto n = parse_number(want);
                         double have = v->type == engine::StoredValue::Type::Int ? v->int_value
                                                                                 : v->float_value;
                         // The tolerance is 1e-6 up to a size of 1 and grows with the wanted
                         // number above that, to 0.001 for 1000. It absorbs float rounding: a
                         // stored 0.1 reads back as about 0.1000000015.
                         ok = n && std::fabs(*n - have) <= 1e-6 * std::max(1.0, std::fabs(*n));
                     }
                     return Check{ok, a[0].text + " = " + want, a[0].text + " = " + found};
                 }});
    t.condition("log", {1, 1, nullptr, [](Runner& r, const Args& a) {
                            bool ok = r.engine().log().has_line(a[0].text);
                            return Check{ok, "a log line " + quote(a[0].text),
                                         ok ? "it"
                                            : std::to_string(r.engine().log().lines().size()) +
                                                  " lines, none equal"};
                        }});
    t.condition("clickable", {1, 2, op_and_optional_int, [](Runner& r, const Args& a) {
                                  int n = 0;
                                  // Each usable button adds 1, as true converts to 1. One is
                                  // enough here, while `click` needs exactly one.
                                  for (auto* b : bound_buttons(r, a)) n += usable(*b);
                                  return Check{n > 0,
                                               "a clickable button bound to " + describe_binding(a),
                                               std::to_string(n) + " clickable"};
                              }});
    t.condition("unclickable",
                {1, 2, op_and_optional_int, [](Runner& r, const Args& a) {
                     auto all = bound_buttons(r, a);
                     int n = 0;
                     for (auto* b : all) n += usable(*b);
                     // Not the plain opposite of `clickable`: at least one button must be bound,
                     // so a misspelt operation fails both conditions.
                     return Check{!all.empty() && n == 0,
                                  "buttons bound to " + describe_binding(a) + ", none clickable",
                                  std::to_string(all.size()) + " bound, " + std::to_string(n) +
                                      " clickable"};
                 }});
    t.condition("orientation",
                {1, 1,
                 [](const Args& a) {
                     // The current orientation is compared as text, so these words must be spelt
                     // just as engine::to_string writes them.
                     return check_keyword(
                         a[0], {"landscape-left", "landscape-right", "portrait", "launch"});
                 },
                 [](Runner& r, const Args& a) {
                     std::string now = engine::to_string(r.engine().screen().orientation);
                     return Check{now == a[0].text, a[0].text, now};
                 }});
    t.condition(
        "timescale",
        {1, 1, [](const Args& a) { return check_measure(a[0], true); },
         [](Runner& r, const Args& a) {
             double now = r.engine().clock().time_scale;
             // Allows almost no difference, so the script has to give the scale in full: 0.333
             // doesn't match a third.
             return Check{std::fabs(now - num(a, 0)) < 1e-12, a[0].text, format_number(now)};
         }});
    t.condition("volume",
                {1, 1, [](const Args& a) { return check_measure(a[0], true); },
                 [](Runner& r, const Args& a) {
                     double now = r.engine().audio().volume;
                     // Wider than the tolerance for the time scale: a single-precision 0.7 reads
                     // back as about 0.699999988, which is 1.2e-8 off and passes here, but would
                     // fail at 1e-12.
                     return Check{std::fabs(now - num(a, 0)) < 1e-6, a[0].text, format_number(now)};
                 }});
}

}  // namespace automation
