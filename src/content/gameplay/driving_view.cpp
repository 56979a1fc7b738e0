// What the driving HUD shows beside the rules' own: the bus's speed while driving, and no
// driving controls over a stop's view (the children walking to the door, an errand's scene).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/gameplay/stage.h"
#include "content/gameplay/turn_shown.h"
#include "content/models/motion.h"
#include "content/ui_build.h"
#include "missions/BusTrigger.h"
#include "missions/DropPassenger.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/render/camera.h"
#include "platform/vehicle/drive_controls.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/vehicle_camera.h"

namespace content::gameplay {

namespace {

using engine::Color;
using engine::SceneObject;

// The driving controls stand on screen while the player drives: the world is seen through the
// driving camera and no door panel is up. At a stop (boarding, drop-off, an errand's scene) they
// go, so nothing stands over the children and the door, and come back as the scheme left them.
// The speed readout shows with them.
class DrivingView : public engine::Component {
  public:
    engine::Ref<GameManager> gm;
    engine::Ref<engine::DriveControls> controls;
    engine::Ref<engine::Text> speed;

    // True while the view is a stop's (the controls are hidden).
    bool at_stop() const { return hidden_; }

  protected:
    void late_update() override {
        if (!gm || !controls) return;
        const bool stop = in_stop_view();
        std::vector<engine::Ref<SceneObject>> shown = on_screen_controls();
        if (stop) {
            for (auto& c : shown) {
                if (!c || !c->active_self()) continue;
                c->set_active(false);
                hidden_controls_.push_back(c);
            }
            hidden_ = true;
        } else if (hidden_) {
            for (auto& c : hidden_controls_)
                if (c) c->set_active(true);
            hidden_controls_.clear();
            hidden_ = false;
        }
        if (speed) {
            auto* bus = gm->current_bus_object();
            auto* v = bus ? bus->get<engine::Vehicle>() : nullptr;
            const bool driving =
                v && !stop && gm->mainController && gm->mainController->active_in_hierarchy();
            speed->object().parent()->set_active(driving);
            if (driving)
                speed->text = std::to_string(std::lround(std::abs(v->speed_kmh()))) + " km/h";
        }
    }

  private:
    std::vector<engine::Ref<SceneObject>> on_screen_controls() const {
        return {controls->wheel, controls->left,      controls->right, controls->accelerate,
                controls->brake, controls->handbrake, controls->reset, controls->horn};
    }
    bool in_stop_view() const {
        for (const auto* panel : {&gm->openDoorPanel, &gm->dropopenDoorPanel, &gm->cinematicView,
                                  &gm->cinematicViewDrop})
            if (*panel && (*panel)->active_in_hierarchy()) return true;
        // The world seen through another camera than the driving one: a stop's or an errand's.
        const engine::Camera* cam = engine::main_camera(scene());
        return gm->under_way() && gm->MainCamera && cam && &cam->object() != gm->MainCamera.get();
    }

    std::vector<engine::Ref<SceneObject>> hidden_controls_;
    bool hidden_ = false;
};

// The bus signals the turns: its indicators blink for the turn the guidance arrow names (left or
// right, from a little before its junction), or for the side the player asks with the `,` and
// `.` keys (the same key again, or the other, ends it).
class TurnSignals : public engine::Component {
  public:
    engine::Ref<GameManager> gm;

  protected:
    void update() override {
        if (!gm) return;
        const engine::Input& in = engine().input();
        if (in.key_went_down("comma")) asked_ = asked_ == -1 ? 0 : -1;
        if (in.key_went_down("period")) asked_ = asked_ == 1 ? 0 : 1;
        const int side = asked_ != 0 ? asked_ : guided();
        for (const auto& bus : gm->BusPlayers) {
            if (!bus) continue;
            auto* lamps = bus->get_in_children<models::BusLamps>();
            if (lamps) lamps->indicator = bus.get() == gm->current_bus_object() ? side : 0;
        }
    }
    void on_disable() override {
        if (!gm) return;
        for (const auto& bus : gm->BusPlayers)
            if (auto* lamps = bus ? bus->get_in_children<models::BusLamps>() : nullptr)
                lamps->indicator = 0;
    }

  private:
    // The turn the arrow on screen names.
    int guided() const {
        if (gm->arrow.empty() || !gm->arrow.front() || !gm->arrow.front()->active_in_hierarchy())
            return 0;
        const auto* told = gm->arrow.front()->get<TurnShown>();
        return told ? told->side : 0;
    }

    int asked_ = 0;
};

// At a stop with children (boarding, drop-off) the stop's camera frames the bus's door and the
// children: the children waiting on the kerb or getting off, and where they walk to, all in view,
// seen from the door's side a little ahead of it. Framed once as the stop's view begins.
class StopFraming : public engine::Component {
  public:
    engine::Ref<GameManager> gm;

  protected:
    void late_update() override {
        if (!gm) return;
        bool stop = false;
        for (const auto* panel : {&gm->openDoorPanel, &gm->dropopenDoorPanel, &gm->cinematicView,
                                  &gm->cinematicViewDrop})
            stop = stop || (*panel && (*panel)->active_in_hierarchy());
        if (!stop) {
            framed_ = false;
            return;
        }
        if (framed_) return;
        framed_ = true;
        frame();
    }

  private:
    void frame() {
        SceneObject* bus = gm->current_bus_object();
        auto* cam = object().get<engine::Camera>();
        if (!bus || !cam) return;
        const auto* v = bus->get<engine::Vehicle>();
        const engine::Vec3 size = v ? v->tuning.body_size : engine::Vec3{2.5f, 3, 10};
        const engine::Quat turn = bus->rotation();
        const engine::Vec3 right = turn * engine::Vec3{1, 0, 0},
                           ahead = turn * engine::Vec3{0, 0, 1};
        const engine::Vec3 door =
            bus->position() + right * (size.x / 2) + ahead * (size.z / 2 - 1.5f);
        std::vector<engine::Vec3> points = {door};
        for (SceneObject* child : scene().find_all_with_tag("pickChild"))
            if (engine::length(child->position() - door) < 30) points.push_back(child->position());
        if (BusTrigger* trigger = gm->current_bus_trigger())
            for (const auto& leaver : trigger->dropObjects) {
                if (!leaver || !leaver->active_in_hierarchy()) continue;
                points.push_back(leaver->position());
                if (auto* walker = leaver->get<DropPassenger>())
                    for (engine::Vec3 p : walker->points)
                        if (engine::length(p - door) < 30) points.push_back(p);
            }
        engine::Vec3 centre{};
        for (engine::Vec3 p : points) centre = centre + p;
        centre = centre * (1.0f / static_cast<float>(points.size()));
        centre.y = door.y;
        float reach = 0;
        for (engine::Vec3 p : points)
            reach = std::max(reach, std::hypot(p.x - centre.x, p.z - centre.z));
        // Far enough back that the group fits the narrower of the view's two spans.
        const float half_view = std::tan(cam->field_of_view * 0.5f * 0.0174533f);
        const float back = std::max(9.0f, (reach + 2.0f) / half_view);
        const engine::Vec3 eye = centre + right * (back * 0.85f) + ahead * (back * 0.45f) +
                                 engine::Vec3{0, 2 + back * 0.2f, 0};
        object().set_position(eye);
        object().set_rotation(engine::look_rotation(centre - eye));
    }

    bool framed_ = false;
};

}  // namespace

void build_driving_view(Stage& st, SceneObject& vehicle_canvas) {
    auto& gm = st.gm;
    // A small readout of the bus's speed, on the left under the minimap and its buttons, above the
    // steering buttons.
    auto& box =
        ui::image(vehicle_canvas, "SpeedReadout", ui::anchored({0, 0.5f}, {80, 50}, {130, 44}),
                  Color::rgb(0x0B1220, 0.72f), "hud box");
    box.get<engine::Image>()->raycast_target = false;
    auto& words = ui::text(box, "SpeedText", "0 km/h", ui::centered({0, 0}, {124, 40}), 26,
                           Color::rgb(0xFFFFFF));
    auto& view = vehicle_canvas.add<DrivingView>();
    view.gm = gm;
    view.controls = gm.demo;
    view.speed = *words.get<engine::Text>();
    vehicle_canvas.add<TurnSignals>().gm = gm;
    if (gm.SecCamera) gm.SecCamera->add<StopFraming>().gm = gm;
}

}  // namespace content::gameplay
