/*
 * Lends the running mission to an autoplayer that exists exactly while the demo is on: toggle()
 * creates it or hands control back, and before_frame() steps it once per frame until the scene
 * changes or the mission ends.
 */
#include "desktop/demo_mode.h"

#include "content/autoplay.h"
#include "missions/GameManager.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace desktop {

// Defined here because unique_ptr needs the complete AutoPlayer, which the header only
// forward-declares.
DemoMode::DemoMode() = default;
DemoMode::~DemoMode() = default;

std::string DemoMode::toggle(engine::Engine& engine) {
    if (player_) {
        stop();
        return "Demo over: the bus is yours.";
    }
    if (!engine.has_scene() || engine.scene().all<GameManager>().empty())
        return "Start a mission, then F9 lets the bus drive itself.";
    player_ = std::make_unique<content::AutoPlayer>(engine);
    scene_ = engine.scene().index();
    return kBanner;
}

// Does nothing while the demo is off.
void DemoMode::stop() {
    if (player_) player_->hand_back();
    player_.reset();
}

void DemoMode::before_frame(engine::Engine& engine) {
    if (!player_) return;
    if (!engine.has_scene() || engine.scene().index() != scene_ || engine.pending_scene()) {
        player_.reset();  // the mission's scene is gone, and its autopilot with it
        return;
    }
    if (player_->step() == content::AutoPlayer::State::NoMission) stop();
}

std::string DemoMode::caption() const {
    return player_ ? kBanner : std::string();
}

}  // namespace desktop
