// The garage: leafing through the buses, buying them with coins, choosing one, and the two
// rewarded videos offered in the menu.
#include <algorithm>

#include "platform/core/engine.h"
#include "shell/MainMeny.h"
#include "shell/bus_lock_record.h"
#include "shell/pref_keys.h"
#include "shell/stored_values.h"

namespace {
constexpr int kVideoForFreeMode = 1;
constexpr int kVideoForCoins = 2;
constexpr int kLevelThatUnlocksBus = 2;
constexpr int kGiftedBus = 1;  // unlocked by reaching level 2, and the bus of the shop errand

bool in(std::size_t size, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < size;
}
}  // namespace

bool MainMeny::owns(int bus) const {
    return in(busLock.size(), bus) && busLock[static_cast<std::size_t>(bus)];
}

void MainMeny::Spawn(int a) {
    if (Buses.empty()) return;
    if (!in(Buses.size(), a)) {
        log_line("bus " + std::to_string(a) + " is not in the garage; showing bus 0");
        a = 0;
    }
    for (auto* list : {&Buses, &selectedImages, &busStatsImage}) {
        for (auto& o : *list)
            if (o) o->set_active(false);
        if (in(list->size(), a)) {
            if (auto& o = (*list)[static_cast<std::size_t>(a)]) o->set_active(true);
        }
    }
    currentBus = a;
    UpdateButton();
}

void MainMeny::UpdateButton() {
    const bool unlocked = owns(currentBus);
    if (btnPurchase) btnPurchase->set_active(!unlocked);
    if (btnSelect) btnSelect->set_active(unlocked);
    Cash = engine().prefs().get_int(keys::Cash);
    if (priceText) {
        priceText->text = in(busPrice.size(), currentBus)
                              ? std::to_string(busPrice[static_cast<std::size_t>(currentBus)])
                              : "";
    }
    if (cashText) cashText->text = std::to_string(Cash);
    refresh_bus_choices();
}

void MainMeny::Next() {
    if (Buses.empty()) return;
    Spawn(currentBus < static_cast<int>(Buses.size()) - 1 ? currentBus + 1 : 0);
}

void MainMeny::Prev() {
    if (Buses.empty()) return;
    Spawn(currentBus > 0 ? currentBus - 1 : static_cast<int>(Buses.size()) - 1);
}

void MainMeny::PurchasePlane() {
    auto& prefs = engine().prefs();
    Cash = prefs.get_int(keys::Cash);
    log_line("cash  : " + std::to_string(Cash));
    if (!in(busPrice.size(), currentBus)) return;
    const int price = busPrice[static_cast<std::size_t>(currentBus)];
    if (Cash < price) {
        if (outofCashPanel) outofCashPanel->set_active(true);
        return;
    }
    // The coins are taken only when the unlock can take the bus: a short record is extended to
    // the garage's list, but a bus past both keeps the coins rather than selling nothing.
    const auto record = load_bus_lock_record(prefs);
    if (!record || !in(std::max(record->size(), initialBusLock.size()), currentBus)) {
        log_line("bus " + std::to_string(currentBus) +
                 " has no entry in the bus-lock record; nothing was bought");
        return;
    }
    // The coins and the bus they buy are kept together or not at all, whenever the game stops.
    prefs.transaction([&] {
        prefs.set_int(keys::Cash, Cash - price);
        store_unlock(currentBus);
    });
    show_unlocks();
}

void MainMeny::SelectTruck() {
    engine().prefs().set_int(keys::Truck, currentBus);
    if (busPanel) busPanel->set_active(false);
    if (Modepanel) Modepanel->set_active(true);
    refresh_bus_choices();
}

void MainMeny::unlockbus() {
    auto& prefs = engine().prefs();
    if (stored_values::career_level(prefs) < kLevelThatUnlocksBus &&
        stored_values::parking_level(prefs) < kLevelThatUnlocksBus)
        return;
    unlock_bus(kGiftedBus);
}

void MainMeny::PurchasePlaneGameplay() {
    auto& prefs = engine().prefs();
    Cash = prefs.get_int(keys::Cash);
    if (prefs.get_int(keys::Buybus) != 1) return;
    // "Buybus" 2 says the bus is in the record: both or neither.
    prefs.transaction([&] {
        prefs.set_int(keys::Buybus, 2);
        store_unlock(kGiftedBus);
    });
    show_unlocks();
}

void MainMeny::watch_Video() {
    ask_for_video(kVideoForFreeMode);
}

void MainMeny::watch_Video_coins() {
    ask_for_video(kVideoForCoins);
}

// A press that can bring no video is answered, not met with nothing.
void MainMeny::ask_for_video(int kind) {
    if (!engine().ads().rewarded_video_available()) {
        if (VideoNotice) VideoNotice->set_active(true);
        video_notice_left_ = kVideoNoticeSeconds;
        return;
    }
    engine().ads().show_rewarded_video(kind);
}

void MainMeny::HideVideoNotice() {
    if (VideoNotice) VideoNotice->set_active(false);
}

void MainMeny::unlock_bus(int k) {
    store_unlock(k);
    show_unlocks();
}

void MainMeny::store_unlock(int k) {
    auto& prefs = engine().prefs();
    const DeveloperLogLine log = [this](const std::string& l) { log_line(l); };
    if (load_bus_lock_record(prefs)) {
        unlock_bus_lock_entry(prefs, k, log, initialBusLock);
    } else if (in(busLock.size(), k)) {
        // No readable record yet (the menu start writes it later): the record is written now from
        // the garage's array with the bus unlocked, so the unlock is not lost. The garage's own
        // array follows from the store afterwards, so a write that did not stay is not shown.
        std::vector<bool> entries = busLock;
        entries[static_cast<std::size_t>(k)] = true;
        store_bus_lock_record(prefs, entries, log);
    }
}

void MainMeny::show_unlocks() {
    load_bus_lock();
    UpdateButton();
}

void MainMeny::load_bus_lock() {
    if (auto record = load_bus_lock_record(engine().prefs()))
        busLock = with_initial_tail(std::move(*record), initialBusLock);
}

void MainMeny::refresh_bus_choices() {
    const int truck = stored_values::bus(engine().prefs());
    for (std::size_t k = 0; k < LoadLevelButtons.size(); ++k) {
        auto& choice = LoadLevelButtons[k];
        if (!choice) continue;
        const bool owned = owns(static_cast<int>(k));
        if (auto* button = choice->get<engine::Button>()) button->clickable = owned;
        if (auto* mark = choice->child(1)) mark->set_active(!owned);
        if (auto* image = choice->get<engine::Image>())
            image->picture = static_cast<int>(k) == truck ? select : unselect;
    }
}
