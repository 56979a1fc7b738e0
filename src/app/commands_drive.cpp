// Commands about where things are in the world and the autopilot that moves the player there.
#include <cmath>
#include <sstream>

#include "app/runner.h"

namespace automation {

namespace {

std::optional<std::string> numbers_from(const Args& a, std::size_t from) {
    for (std::size_t i = from; i < a.size(); ++i)
        if (a[i].quoted || !parse_number(a[i].text)) return "\"" + a[i].text + "\" is not a number";
    return std::nullopt;
}

std::string format_point(engine::Vec3 p) {
    std::ostringstream s;
    s << p.x << " " << p.y << " " << p.z;
    return s.str();
}

}  // namespace

void register_drive_commands(CommandTable& t) {
    t.condition("near", {5, 5,
                         [](const Args& a) -> std::optional<std::string> {
                             if (auto e = numbers_from(a, 1)) return e;
                             if (*parse_number(a[4].text) < 0)
                                 return "the distance must not be negative";
                             return std::nullopt;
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
