/*
 * Keeps menu texts and small overlays in step with the current state at each update.
 * GarageFeedback compares the cash and the shown bus with the values kept from its previous update
 * and turns the differences into notes that run out on an unscaled clock; the rest of its output
 * is set afresh from the menu and the prefs. LoadingTip picks its words from the mode flags, and
 * VideoPromptGuard only ever hides.
 */
#include "content/menu_feedback.h"

#include "platform/core/engine.h"
#include "shell/MainMeny.h"
#include "shell/pref_keys.h"
#include "shell/stored_values.h"

namespace content {

void GarageFeedback::show(engine::Ref<engine::SceneObject>& o, bool on) {
    if (o && o->active_self() != on) o->set_active(on);
}

// The text sits either on the object itself, as with the status line, or on its child named
// "Text", as with the bought note; with neither, nothing happens.
void GarageFeedback::say(engine::Ref<engine::SceneObject>& o, const std::string& text) {
    if (!o) return;
    auto* t = o->get<engine::Text>();
    if (!t) t = o->find_child("Text") ? o->find_child("Text")->get<engine::Text>() : nullptr;
    if (t) t->text = text;
}

void GarageFeedback::update() {
    if (!menu) return;
    const MainMeny& m = *menu;
    auto& prefs = engine().prefs();
    const double dt = engine().clock().unscaled_delta_time;
    const int cash = prefs.get_int(keys::Cash);
    const int bus = m.currentBus;
    const bool known = bus >= 0 && static_cast<std::size_t>(bus) < m.busPrice.size();
    const bool owned = bus >= 0 && static_cast<std::size_t>(bus) < m.busLock.size() &&
                       m.busLock[static_cast<std::size_t>(bus)];
    const int price = known ? m.busPrice[static_cast<std::size_t>(bus)] : 0;

    // A rise from 300 to 800 reads "+500"; a fall shows nothing. The first update is skipped
    // because last_cash_ is still 0 and the whole balance would count as a gain.
    if (started_ && cash > last_cash_) {
        say(gain, "+" + std::to_string(cash - last_cash_));
        gain_left_ = kGainSeconds;
    }
    // A bus that turned owned while it was on show was just bought (or given).
    if (started_ && bus == last_bus_ && owned && !last_owned_) {
        const bool named = static_cast<std::size_t>(bus) < bus_names.size();
        say(bought, (named ? bus_names[static_cast<std::size_t>(bus)] : "THE BUS") + " IS YOURS");
        bought_left_ = kBoughtSeconds;
    }
    // Saved only after both comparisons above, which need the previous update's values.
    started_ = true;
    last_cash_ = cash;
    last_bus_ = bus;
    last_owned_ = owned;

    gain_left_ -= dt;
    bought_left_ -= dt;
    show(gain, gain_left_ > 0);
    show(bought, bought_left_ > 0);

    show(price_row, !owned);
    show(status, owned);
    if (owned) say(status, bus == stored_values::bus(prefs) ? "SELECTED" : "OWNED");

    if (m.outofCashPanel && m.outofCashPanel->active_self()) {
        const bool enough = known && !owned && cash >= price;
        show(buy_now, enough);
        show(coins_offer, !enough);
        if (cash_title) cash_title->text = enough ? kEnoughCoinsTitle : kShortOfCoinsTitle;
        for (auto& line : earn_advice) show(line, !enough);
        if (short_by) {
            short_by->text = enough ? "You have enough coins now: " + std::to_string(cash) + "."
                                    : "You have " + std::to_string(cash) + " of " +
                                          std::to_string(price) + " coins.";
            // With the ways to earn coins gone, the line takes their place in the middle of the
            // panel instead of standing under an empty gap.
            if (auto* rect = short_by->object().get<engine::UiRect>()) {
                // Taken once, before the line is first moved; read again later, it could be the
                // moved place.
                if (!balance_at_) balance_at_ = rect->offset.y;
                rect->offset.y = enough ? AdvicesMiddle().value_or(*balance_at_) : *balance_at_;
            }
        }
    }
}

// Averages the vertical offsets; with no usable line it returns nothing, so the caller falls back
// to balance_at_ and nothing is divided by zero.
std::optional<float> GarageFeedback::AdvicesMiddle() const {
    float sum = 0;
    int n = 0;
    for (const auto& line : earn_advice)
        if (auto* rect = line ? line->get<engine::UiRect>() : nullptr) {
            sum += rect->offset.y;
            ++n;
        }
    if (n == 0) return std::nullopt;
    return sum / static_cast<float>(n);
}

void LoadingTip::update() {
    if (!tip) return;
    const char* words = MainMeny::career ? kCareer : MainMeny::Parking ? kParking : kFreeDrive;
    if (tip->text != words) tip->text = words;
}

void VideoPromptGuard::update() {
    if (prompt && prompt->active_self() && !engine().ads().rewarded_video_available())
        prompt->set_active(false);
}

}  // namespace content
