// The bus's horn: it sounds for as long as the horn key (H, a pad's left shoulder) or the HORN
// button is held, and the children waiting at a stop near the bus turn round to look at it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "content/gameplay/stage.h"
#include "content/ui_build.h"
#include "missions/passengerMove.h"
#include "platform/core/audio.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/drive_controls.h"

namespace content::gameplay {

namespace {

using engine::SceneObject;

class BusHorn : public engine::Component {
  public:
    engine::Ref<GameManager> gm;
    engine::Ref<engine::DriveControls> controls;
    engine::Ref<engine::AudioSource> sound;

    static constexpr float kHeardWithin = 30;  // metres from the bus
    static constexpr float kTurnRate = 300;    // degrees per second a child turns round
    static constexpr float kWatchSeconds = 4;  // how long it watches the bus after a blow
    static constexpr float kListenEvery = 0.25f;

  protected:
    void update() override {
        if (!gm || !sound) return;
        SceneObject* bus = gm->current_bus_object();
        const bool held =
            bus && controls && controls->is_active_and_enabled() && controls->horn_held();
        if (held && !sound->is_playing()) {
            sound->play();
            listen_in_ = 0;
        }
        if (!held && sound->is_playing()) sound->stop();
        // While it sounds, children the bus comes near hear it too.
        if (held && (listen_in_ -= static_cast<float>(engine().clock().delta_time)) <= 0) {
            heard_at(bus->position());
            listen_in_ = kListenEvery;
        }
        if (bus) turn_lookers(bus->position());
    }

    void on_disable() override {
        if (sound) sound->stop();
        lookers_.clear();
    }

  private:
    // The children still waiting (not yet walking to a door) near enough to hear it.
    void heard_at(engine::Vec3 bus) {
        if (gm->opened) return;
        for (passengerMove* child : scene().all<passengerMove>()) {
            if (!child->object().active_in_hierarchy() || child->gameStart) continue;
            const engine::Vec3 d = child->object().position() - bus;
            if (std::hypot(d.x, d.z) > kHeardWithin) continue;
            SceneObject* who = &child->object();
            auto known = std::find_if(lookers_.begin(), lookers_.end(),
                                      [&](const Looker& l) { return l.who.get() == who; });
            if (known == lookers_.end()) known = lookers_.insert(lookers_.end(), Looker{});
            known->who = engine::Ref<SceneObject>(who);
            known->left = kWatchSeconds;
        }
    }

    // Each turns about the vertical towards the bus at a child's pace, and keeps watching it for
    // a while after the last blow.
    void turn_lookers(engine::Vec3 bus) {
        const float dt = static_cast<float>(engine().clock().delta_time);
        const float step = kTurnRate * dt;
        std::erase_if(lookers_, [&](Looker& l) {
            SceneObject* who = l.who.get();
            if (!who || !who->active_in_hierarchy()) return true;
            if (auto* walker = who->get<passengerMove>(); walker && walker->gameStart) return true;
            l.left -= dt;
            if (l.left <= 0) return true;
            const engine::Vec3 d = bus - who->position();
            const float wanted = std::atan2(d.x, d.z) * 57.29578f;
            const engine::Vec3 ahead = who->rotation() * engine::Vec3{0, 0, 1};
            const float facing = std::atan2(ahead.x, ahead.z) * 57.29578f;
            const float turn = std::clamp(engine::signed_degrees(wanted - facing), -step, step);
            if (turn != 0) who->set_rotation(engine::Quat::euler(0, facing + turn, 0));
            return false;
        });
    }

    struct Looker {
        engine::Ref<SceneObject> who;
        float left = 0;  // seconds it still watches the bus
    };
    std::vector<Looker> lookers_;
    float listen_in_ = 0;  // seconds to the next look round for children in earshot
};

}  // namespace

void build_horn(Stage& st, SceneObject& drive_controls_root) {
    auto& s = st.scene;
    auto& gm = st.gm;
    auto* controls = gm.demo.get();
    if (!controls || !gm.Vehicle_things) return;

    auto& sounding = s.create("BusHorn", gm.Vehicle_things.get());
    auto& sound = sounding.add<engine::AudioSource>();
    sound.clip = "bus_horn";
    sound.loop = true;
    sound.volume = 0.8f;
    auto& horn = sounding.add<BusHorn>();
    horn.gm = gm;
    horn.controls = *controls;
    horn.sound = sound;

    // Beside the steering, under the left thumb: clear of the bus, which the chase camera shows
    // in the lower middle of the screen, and of the pedals on the right.
    auto& button =
        ui::image(drive_controls_root, "HornButton", ui::anchored({0, 1}, {400, -110}, {100, 100}),
                  engine::Color::rgb(0xFFFFFF, 0.32f), "horn");
    ui::text(button, "Caption", "HORN", ui::centered({0, 0}, {100, 100}), 24,
             engine::Color::rgb(0xFFFFFF));
    controls->horn = button;
}

}  // namespace content::gameplay
