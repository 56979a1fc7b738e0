// Commands about where things are in the world and the autopilot that moves the player there.
#include <cmath>
#include <sstream>

#include "app/arguments.h"
#include "app/runner.h"

namespace automation {

namespace {

std::string format_point(engine::Vec3 p) {
    std::ostringstream s;
    s << p.x << " " << p.y << " " << p.z;
    return s.str();
}

}  // namespace

void register_drive_commands(CommandTable& t) {
    t.condition("near", {5, 5,
                         [](const Args& a) -> std::optional<std::string> {
                             for (std::size_t i = 1; i < 4; ++i)
                                 if (auto e = check_measure(a[i])) return e;
                             return check_measure(a[4], true);
                         },
                         [](Runner& r, const Args& a) {
                             engine::Vec3 want{static_cast<float>(*parse_number(a[1].text)),
                                               static_cast<float>(*parse_number(a[2].text)),
                                               static_cast<float>(*parse_number(a[3].text))};
                             double within = *parse_number(a[4].text);
                             std::string expected =
                                 a[0].text + " within " + a[4].text + " of " + format_point(want);
                             std::string err;
                             auto* o = r.resolve(a[0].text, err);
                             if (!o) return Check{false, expected, err};
                             engine::Vec3 at = o->position();
                             double d = engine::length(at - want);
                             std::ostringstream found;
                             found << a[0].text << " at " << format_point(at) << ", " << d
                                   << " away";
                             return Check{d <= within, expected, found.str()};
                         }});
}

}  // namespace automation
