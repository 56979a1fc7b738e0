#include "puzzle/MiniGameplayerpref.h"

#include "platform/core/engine.h"

const std::string MiniGameplayerpref::once = "mini_once";
const std::string MiniGameplayerpref::totallevels = "mini_totalLevel";
const std::string MiniGameplayerpref::levels = "mini_levels";
const std::string MiniGameplayerpref::currentlevel = "mini_currentlevel";

const MiniGameplayerpref::Entry MiniGameplayerpref::_ONCE{MiniGameplayerpref::once};
const MiniGameplayerpref::Entry MiniGameplayerpref::_TOTALLEVElS{MiniGameplayerpref::totallevels};
const MiniGameplayerpref::Entry MiniGameplayerpref::_LEVELS{MiniGameplayerpref::levels};
const MiniGameplayerpref::Entry MiniGameplayerpref::_CURRENTLEVEL{MiniGameplayerpref::currentlevel};

MiniGameplayerpref::Entry::operator std::int32_t() const {
    return engine::Engine::current().prefs().get_int(key_);
}

const MiniGameplayerpref::Entry& MiniGameplayerpref::Entry::operator=(std::int32_t value) const {
    engine::Engine::current().prefs().set_int(key_, value);
    return *this;
}

void MiniGameplayerpref::setplayerpref() {
    _TOTALLEVElS = 29;
}

// Runs when the scene's objects are made, before any start, so the level select and a win always
// read the last level's index.
void MiniGameplayerpref::awake() {
    if (_ONCE == 0) setplayerpref();
}
