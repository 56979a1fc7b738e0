// The outside services: advertising requests, rewards and analytics events.
#include <algorithm>

#include "app/runner.h"

namespace automation {

namespace {
// Null when the engine runs with another kind of advertising service; callers must test for it.
engine::RecordingAdvertising* recording_ads(Runner& r) {
    return dynamic_cast<engine::RecordingAdvertising*>(&r.engine().ads());
}

// The spellings must equal the recorded request strings exactly, since the condition below
// compares whole text. The rewarded kinds contain a space and so reach the command as two
// arguments.
const char* const kAdKinds[] = {"banner-show",  "banner-hide", "rect-show",  "rect-hide",
                                "interstitial", "rewarded 1",  "rewarded 2", "rewarded 3"};
}  // namespace

void register_service_commands(CommandTable& t) {
    t.action("reward", {0, 0, nullptr, [](Runner& r, const Args&) {
                            auto* ads = recording_ads(r);
                            // The null test has to come first, as the mode can be asked only of a
                            // recording service.
                            if (!ads || ads->mode() != engine::AdsMode::Manual) {
                                r.set_failure("reward needs --ads manual");
                                return Flow::Fail;
                            }
                            // False means that no video was waiting, which fails the command, so a
                            // script cannot take a reward that was not due.
                            if (!ads->earn_pending_reward()) {
                                r.set_failure("no rewarded video is waiting for its reward");
                                return Flow::Fail;
                            }
                            return Flow::Continue;
                        }});
    // `expect ad KIND`: a request of this kind since the last `expect ad` that held.
    t.condition("ad", {1, 2,
                       [](const Args& a) -> std::optional<std::string> {
                           // Joins the words back into one kind: `rewarded` and `2` become
                           // "rewarded 2". `rewarded` alone is not in the table and is refused.
                           std::string kind = a[0].text + (a.size() > 1 ? " " + a[1].text : "");
                           if (std::find(std::begin(kAdKinds), std::end(kAdKinds), kind) ==
                               std::end(kAdKinds))
                               return "unknown ad kind \"" + kind + "\"";
                           return std::nullopt;
                       },
                       [](Runner& r, const Args& a) {
                           std::string kind = a[0].text + (a.size() > 1 ? " " + a[1].text : "");
                           auto* ads = recording_ads(r);
                           if (!ads) return Check{false, kind, "no recording ad service"};
                           const auto& reqs = ads->requests();
                           // A reference into the runner, so that moving it lasts beyond this
                           // call. With requests banner-show, interstitial, rewarded 1 and the
                           // cursor at 0, expecting interstitial sets it to 2; banner-show has
                           // then been skipped and can no longer match, while rewarded 1 still
                           // can.
                           std::size_t& cursor = r.ad_cursor();
                           for (std::size_t i = cursor; i < reqs.size(); ++i) {
                               if (reqs[i] == kind) {
                                   cursor = i + 1;
                                   return Check{true, kind, kind};
                               }
                           }
                           // The cursor stays put on a failure, so the same requests are listed
                           // here and can still be matched by a later try.
                           std::string seen;
                           for (std::size_t i = cursor; i < reqs.size(); ++i)
                               seen += (seen.empty() ? "" : ", ") + reqs[i];
                           return Check{false, kind, seen.empty() ? "no request" : seen};
                       }});
    t.condition("event",
                {1, 1, nullptr, [](Runner& r, const Args& a) {
                     auto* an = dynamic_cast<engine::RecordingAnalytics*>(&r.engine().analytics());
                     if (!an) return Check{false, a[0].text, "no recording analytics"};
                     const auto& ev = an->events();
                     // Searches everything recorded, with no cursor as for ads: an event that
                     // matched once matches again.
                     bool ok = std::find(ev.begin(), ev.end(), a[0].text) != ev.end();
                     return Check{ok, "event " + a[0].text,
                                  ok ? "it" : std::to_string(ev.size()) + " events, none equal"};
                 }});
}

}  // namespace automation
