// The driving views a player picks: chase, cab (from the driver's seat) and high (looking down on
// the bus, for parking), and round again, with V, the VIEW button or a pad's view button. The
// choice is kept in "CameraView" and comes back at the next level and the next run. A stop's
// view, an intro or a cut-scene draws through another camera, so the chosen view is simply there
// again when the driving camera comes back.
#include <algorithm>

#include "content/gameplay/stage.h"
#include "content/models/motion.h"
#include "content/ui_build.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/input_actions.h"
#include "platform/core/services.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/vehicle_camera.h"
#include "shell/pref_keys.h"

namespace content::gameplay {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::VehicleCamera;
using View = VehicleCamera::View;

// The quality levels from which the cab has its mirror (medium and high).
constexpr int kMirrorQuality = 2;

View stored_view(const engine::PreferenceStore& prefs) {
    const int v = prefs.get_int(keys::CameraView);
    return v >= 0 && v < VehicleCamera::kViews ? static_cast<View>(v) : View::Chase;
}

class DrivingViews : public engine::Component {
  public:
    engine::Ref<GameManager> gm;
    engine::Ref<VehicleCamera> camera;
    engine::Ref<SceneObject> button;
    engine::Ref<engine::Camera> mirror;
    engine::Ref<SceneObject> mirror_frame;  // the mirror's glass on the canvas, inside its frame

    void CycleCamera() {
        if (!camera) return;
        camera->set_view(VehicleCamera::next_view(camera->view));
        engine().prefs().set_int(keys::CameraView, static_cast<int>(camera->view));
    }

  protected:
    void update() override {
        if (engine::went_down(engine().input(), engine::Action::CycleCamera)) CycleCamera();
    }

    void late_update() override {
        if (!gm || !camera) return;
        SceneObject* bus = gm->current_bus_object();
        models::CabView* cab = nullptr;
        if (SceneObject* look = bus ? bus->find_child("BusLook") : nullptr)
            cab = look->get<models::CabView>();
        if (cab) camera->cab_eye = cab->eye;

        const engine::Camera* drawing = engine::main_camera(scene());
        const bool driving_view =
            drawing && gm->MainCamera && &drawing->object() == gm->MainCamera.get();
        const bool inside = driving_view && cab && camera->showing(View::Cab);
        set_inside(inside ? cab : nullptr);
        if (button) button->set_active(driving_view && gm->under_way());

        const bool mirrored = inside && engine().device().quality_level() >= kMirrorQuality;
        if (mirror) {
            mirror->object().set_active(mirrored);
            if (mirrored) place_mirror(*bus, *cab);
        }
        if (mirror_frame) mirror_frame->set_active(mirrored);
    }

    void on_disable() override { set_inside(nullptr); }

  private:
    // Only the bus driven from its seat shows its cab.
    void set_inside(models::CabView* cab) {
        if (shown_ && shown_.get() != cab) shown_->set_inside(false);
        shown_ = engine::Ref<models::CabView>(cab);
        if (cab) cab->set_inside(true);
    }

    // Above the middle of the windscreen, looking back along the bus (whatever way the driver
    // looks); the view fills the frame's glass.
    void place_mirror(const SceneObject& bus, const models::CabView& cab) {
        engine::Vec3 at = bus.position();
        engine::Quat turn = bus.rotation();
        if (const auto* v = bus.get<engine::Vehicle>()) {
            at = v->render_position();
            turn = v->render_rotation();
        }
        mirror->object().set_position(at +
                                      turn * engine::Vec3{0, cab.eye.y + 0.3f, cab.eye.z + 0.5f});
        mirror->object().set_rotation(turn * engine::Quat::euler(3, 180, 0));
        if (!mirror_frame) return;
        const auto* rect = mirror_frame->get<engine::UiRect>();
        const engine::Screen& screen = engine().screen();
        if (!rect || screen.width <= 0 || screen.height <= 0) return;
        const engine::Rect r = rect->canvas_rect();
        const engine::Vec2 a = screen.canvas_to_screen({r.x, r.y}),
                           b = screen.canvas_to_screen({r.x + r.w, r.y + r.h});
        const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
        mirror->viewport = {a.x / w, a.y / h, (b.x - a.x) / w, (b.y - a.y) / h};
    }

    engine::Ref<models::CabView> shown_;
};

}  // namespace

void build_driving_views(Stage& st, SceneObject& vehicle_canvas) {
    auto& s = st.scene;
    auto& gm = st.gm;
    auto* chase = gm.vehicleCamera.get();
    if (!chase) return;
    chase->set_view(stored_view(s.engine().prefs()));

    auto& views = gm.Vehicle_things->add<DrivingViews>();
    views.gm = gm;
    views.camera = *chase;

    // Beside the control-scheme button, clear of the map and the controls.
    auto& btn =
        ui::button(vehicle_canvas, "CameraViewButton", "VIEW",
                   ui::anchored({0, 0.5f}, {190, -20}, {110, 60}), "CycleCamera",
                   engine::bind(views, &DrivingViews::CycleCamera), Color::rgb(0x0B1220, 0.72f));
    for (SceneObject* child : btn.children())
        if (auto* t = child->get<engine::Text>()) t->font_size = 22;
    btn.set_active(false);
    views.button = btn;

    // The cab's rear-view mirror: a small second view, at the top of the screen left of the
    // clock, in a dark frame.
    auto& mirror_obj = s.create("RearMirror", gm.Vehicle_camera.get());
    mirror_obj.set_active(false);
    auto& mirror = mirror_obj.add<engine::Camera>();
    mirror.orthographic = false;
    mirror.field_of_view = 28;
    mirror.near_clip = 0.3f;
    mirror.far_clip = 250;
    mirror.clear = engine::CameraClear::Sky;
    mirror.overlay = true;
    mirror.mirrored = true;
    views.mirror = mirror;

    const Color frame = Color::rgb(0x15171A);
    auto& glass =
        ui::group(vehicle_canvas, "RearMirrorFrame", ui::anchored({0, 0}, {345, 56}, {340, 80}));
    glass.set_active(false);
    constexpr float kRim = 6;
    ui::image(glass, "RearMirrorTop",
              ui::anchored({0.5f, 0}, {0, -kRim / 2}, {340 + 2 * kRim, kRim}), frame);
    ui::image(glass, "RearMirrorBottom",
              ui::anchored({0.5f, 1}, {0, kRim / 2}, {340 + 2 * kRim, kRim}), frame);
    ui::image(glass, "RearMirrorLeft", ui::anchored({0, 0.5f}, {-kRim / 2, 0}, {kRim, 80}), frame);
    ui::image(glass, "RearMirrorRight", ui::anchored({1, 0.5f}, {kRim / 2, 0}, {kRim, 80}), frame);
    for (SceneObject* bar : glass.children())
        if (auto* img = bar->get<engine::Image>()) img->raycast_target = false;
    views.mirror_frame = glass;
}

}  // namespace content::gameplay
