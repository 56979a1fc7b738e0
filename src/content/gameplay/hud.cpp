#include <cmath>
#include <sstream>

#include "content/gameplay/minimap.h"
#include "content/gameplay/stage.h"
#include "content/gameplay/turn_shown.h"
#include "content/guidance.h"
#include "content/objectives.h"
#include "content/ui_build.h"
#include "platform/core/audio.h"
#include "platform/core/engine.h"
#include "platform/vehicle/dashboard.h"
#include "platform/vehicle/drive_controls.h"
#include "platform/vehicle/vehicle.h"
#include "platform/walker/character.h"

namespace content::gameplay {

namespace {

using engine::Color;
using engine::SceneObject;
using ui::anchored;
using ui::centered;

const Color kHudBox = Color::rgb(0x0B1220, 0.72f);
const Color kYellow = Color::rgb(0xF5B700);
const Color kWhite = Color::rgb(0xFFFFFF);
const Color kControl = Color::rgb(0xFFFFFF, 0.32f);
const Color kWheel = Color::rgb(0xFFFFFF, 0.9f);
const Color kPedal = Color::rgb(0x3BB273, 0.85f);
const Color kBrake = Color::rgb(0xD9483B, 0.85f);

// Points the way to the place the level's objectives send the player now (the shared track's
// heading): along the roads to the next corner of the way, turned by the angle between where the
// player faces and that corner. Underneath, the coming turn and the metres to its junction from a
// little before it, else the metres to the goal along the way. Hidden when there is nowhere to go
// (the next checkpoint not shown yet, every objective behind the player, or the mission's outcome
// begun).
class ObjectiveArrow : public engine::Component {
  public:
    engine::Ref<GameManager> gm;
    engine::Ref<ObjectiveTracker> tracker;
    engine::Ref<engine::SceneObject> glyph;
    engine::Ref<engine::Text> distance;

  protected:
    void update() override {
        if (tracker) tracker->refresh();
        const SceneObject* player = player_object();
        const Objective* goal = tracker ? tracker->track().heading_for() : nullptr;
        const bool show = player && goal && !gm->winOrlose;
        if (glyph) glyph->set_active(show);
        if (distance) distance->object().set_active(show);
        auto* told = object().get<TurnShown>();
        if (told) told->side = 0;
        if (!show) return;
        const engine::Vec3 at = player->position();
        const engine::Vec3 ahead = player->rotation() * engine::Vec3{0, 0, 1};
        way_ =
            finder_.find(scene(), at, goal->target->position(), player == gm->Driver.get(), ahead);
        const float bearing = std::atan2(ahead.x, ahead.z),
                    wanted = std::atan2(way_.toward.x - at.x, way_.toward.z - at.z);
        float turn = (wanted - bearing) * 57.29578f;
        while (turn > 180) turn -= 360;
        while (turn < -180) turn += 360;
        object().set_euler({0, 0, -turn});
        if (distance) {
            // The coming turn from a little before its junction; else how far the goal is.
            const bool near_turn = way_.turn && way_.to_turn <= kTurnNotice;
            const float m = near_turn ? way_.to_turn : way_.to_goal;
            const std::string metres = std::to_string(static_cast<int>(std::lround(m))) + " m";
            distance->text =
                near_turn ? std::string(turn_words(*way_.turn)) + " " + metres : metres;
        }
        if (told && way_.turn && way_.to_turn <= kTurnNotice)
            told->side = *way_.turn == Turn::Left ? -1 : *way_.turn == Turn::Right ? 1 : 0;
    }

  private:
    const SceneObject* player_object() const {
        if (!gm) return nullptr;
        if (gm->walkingPlayer && !gm->walkingPlayer->seated() && gm->Driver &&
            gm->Driver->active_in_hierarchy())
            return gm->Driver.get();
        return gm->current_bus_object();
    }

    WayFinder finder_;
    Way way_;
};

SceneObject& box(SceneObject& parent, const std::string& name, ui::Placement p) {
    auto& o = ui::image(parent, name, p, kHudBox, "hud box");
    o.get<engine::Image>()->raycast_target = false;
    return o;
}

// Words or a sign over an on-screen control, so a player knows what each one does. A text does
// not catch the pointer, so the control under it still takes the touch.
void caption(SceneObject& control, const std::string& words, int font_size) {
    const engine::Vec2 size = control.get<engine::UiRect>()->size;
    ui::text(control, "Caption", words, centered({0, 0}, size), font_size, kWhite);
}

// A button's own label, smaller where its words would not fit on one line at the usual size.
void label_size(SceneObject& button, int font_size) {
    for (auto* child : button.children())
        if (auto* t = child->get<engine::Text>()) t->font_size = font_size;
}

void build_top_bar(Stage& st, SceneObject& hud) {
    auto& gm = st.gm;
    auto& timer = box(hud, "Timer", anchored({0.5f, 0}, {0, 44}, {190, 64}));
    gm.gameTimer = *ui::text(timer, "gameTimer", "0:0", centered({0, 0}, {180, 60}), 40, kWhite)
                        .get<engine::Text>();
    gm.Timer = timer;

    auto& coins = box(hud, "Coins", anchored({1, 0}, {-250, 44}, {200, 56}));
    ui::image(coins, "CoinIcon", centered({-70, 0}, {40, 40}), kYellow, "coin");
    gm.coinsText = *ui::text(coins, "coinsText", "0", centered({22, 0}, {130, 50}), 32, kYellow)
                        .get<engine::Text>();

    auto& level =
        ui::text(hud, "levelnotext", "", anchored({0, 0}, {130, 36}, {240, 44}), 30, kWhite);
    level.get<engine::Text>()->align = engine::TextAlign::Left;
    gm.levelnotext = *level.get<engine::Text>();

    auto& hits = box(hud, "hitchanceimage", anchored({0, 0}, {110, 92}, {200, 52}));
    hits.set_active(false);
    ui::text(hits, "HitsLabel", "HITS", centered({-50, 0}, {80, 44}), 24, kWhite);
    gm.hitChanceText =
        *ui::text(hits, "hitChanceText", "0 / 8", centered({35, 0}, {110, 44}), 30, kYellow)
             .get<engine::Text>();
    gm.hitchanceimage = hits;

    ui::button(hud, "PauseButton", "II", anchored({1, 0}, {-60, 44}, {72, 72}), "PausePress",
               engine::bind(gm, &GameManager::PausePress));

    // The way to the next objective, under the clock.
    auto& arrow = ui::group(hud, "arrow", anchored({0.5f, 0}, {0, 128}, {90, 90}));
    auto& tracker = st.scene.create("ObjectiveTrack").add<ObjectiveTracker>();
    tracker.gm = gm;
    arrow.add<TurnShown>();
    auto& pointer = arrow.add<ObjectiveArrow>();
    pointer.gm = gm;
    pointer.tracker = tracker;
    // A picture, which turns with the arrow on screen (a text would stay upright).
    pointer.glyph =
        ui::image(arrow, "Glyph", centered({0, 0}, {80, 80}), kYellow, "direction arrow");
    pointer.glyph->get<engine::Image>()->raycast_target = false;
    pointer.distance = *ui::text(arrow, "Distance", "", centered({0, 62}, {240, 34}), 24, kWhite)
                            .get<engine::Text>();
    gm.arrow.emplace_back(&arrow);
    build_minimap(hud, gm, tracker);
}

// The in/out button: out of the bus while it stands still, into the bus whose door is in reach.
class InOutButton : public engine::Component {
  public:
    engine::Ref<GameManager> gm;

  protected:
    void update() override {
        auto* button = object().get<engine::Button>();
        if (!button || !gm || !gm->walkingPlayer) return;
        engine::Character& player = *gm->walkingPlayer;
        bool can = false;
        if (player.seated()) {
            auto* bus = gm->current_bus_object();
            auto* v = bus ? bus->get<engine::Vehicle>() : nullptr;
            can = v && !v->frozen() && v->speed_kmh() < 3 && gm->gameStart;
        } else {
            can = player.vehicle_in_reach() != nullptr;
        }
        button->clickable = can;
        if (auto* img = object().get<engine::Image>()) img->color.a = can ? 1.0f : 0.35f;
    }
};

void build_inout(Stage& st, SceneObject& hud) {
    auto& gm = st.gm;
    engine::Ref<engine::Character> player = gm.walkingPlayer;
    auto& btn = ui::button(hud, "inoutBtn", "IN/OUT", anchored({1, 0.5f}, {-80, -40}, {120, 120}),
                           "inout", engine::Callback<>([player]() {
                               if (!player) return;
                               if (player->seated()) {
                                   player->get_out();
                               } else if (auto* near = player->vehicle_in_reach()) {
                                   player->current_vehicle =
                                       engine::Ref<engine::VehicleEntry>(near);
                                   player->target_vehicle = engine::Ref<engine::VehicleEntry>(near);
                                   player->in_vehicle = true;
                                   player->get_in();
                               }
                           }),
                           Color::rgb(0x17A398));
    label_size(btn, 28);
    btn.add<InOutButton>().gm = gm;
    gm.inoutBtn = btn;
    gm.Out_Btn = btn;
}

// The driving controls work while they are on screen: not during a career intro, and from the
// start of a free drive, whose clock waits for the first press of the accelerator.
class ControlsGate : public engine::Component {
  public:
    engine::Ref<GameManager> gm;
    engine::Ref<engine::DriveControls> controls;

  protected:
    void update() override {
        if (!gm || !controls || !gm->mainController) return;
        if (gm->waiting_for_first_drive() && !gm->mainController->active_self())
            gm->mainController->set_active(true);
        const bool on = gm->mainController->active_in_hierarchy();
        if (controls->enabled() != on) controls->set_enabled(on);
    }
};

void build_drive_controls(Stage& st, SceneObject& canvas) {
    auto& gm = st.gm;
    auto& root = ui::group(canvas, "mainController", centered({0, 0}, {1280, 720}));
    root.get<engine::UiRect>()->stretch = true;
    root.set_active(false);
    auto& controls = st.gm.Vehicle_things->add<engine::DriveControls>();
    // The window draws the wheel as a wheel (rim, spokes, a mark at the top), turning with it.
    auto& wheel = ui::image(root, "SteeringWheel", anchored({0, 1}, {190, -190}, {260, 260}),
                            kWheel, "steering wheel");
    auto& left =
        ui::image(root, "LeftButton", anchored({0, 1}, {100, -120}, {130, 130}), kControl, "left");
    auto& right = ui::image(root, "RightButton", anchored({0, 1}, {260, -120}, {130, 130}),
                            kControl, "right");
    auto& accel = ui::image(root, "Accelerator", anchored({1, 1}, {-110, -140}, {120, 190}), kPedal,
                            "accelerator");
    auto& brake =
        ui::image(root, "Brake", anchored({1, 1}, {-260, -110}, {120, 130}), kBrake, "brake");
    auto& handbrake = ui::image(root, "Handbrake", anchored({1, 1}, {-400, -90}, {100, 100}),
                                kControl, "handbrake");
    auto& reset =
        ui::image(root, "ResetBus", anchored({1, 0.5f}, {-80, 70}, {90, 90}), kControl, "reset");
    caption(left, "◀", 48);
    caption(right, "▶", 48);
    caption(accel, "GO", 34);
    caption(brake, "BRAKE", 26);
    caption(handbrake, "P", 40);
    caption(reset, "RESET", 20);
    controls.wheel = wheel;
    controls.left = left;
    controls.right = right;
    controls.accelerate = accel;
    controls.brake = brake;
    controls.handbrake = handbrake;
    controls.reset = reset;
    controls.camera = gm.vehicleCamera;
    gm.mainController = root;
    gm.demo = controls;
    auto& gate = gm.Vehicle_things->add<ControlsGate>();
    gate.gm = gm;
    gate.controls = controls;
    build_horn(st, root);

    // The scheme in use, and a tap on it for the other one.
    gm.steeringicon =
        ui::button(canvas, "steeringicon", "WHEEL", anchored({0, 0.5f}, {70, -20}, {110, 60}),
                   "setbuttons", engine::bind(gm, &GameManager::setbuttons), kHudBox);
    gm.buttonicon =
        ui::button(canvas, "buttonicon", "BUTTONS", anchored({0, 0.5f}, {70, -20}, {110, 60}),
                   "setstering", engine::bind(gm, &GameManager::setstering), kHudBox);
    label_size(*gm.steeringicon, 22);
    label_size(*gm.buttonicon, 22);
}

void build_dashboard(Stage& st, SceneObject& canvas) {
    auto& dash = canvas.add<engine::Dashboard>();
    // In the top right under the coins: the chase camera sees the bus's rear in the lower middle.
    auto& panel = box(canvas, "DashboardPanel", anchored({1, 0}, {-150, 150}, {220, 110}));
    dash.panel = panel;
    dash.speed_text = *ui::text(panel, "Speed", "0", centered({-30, -8}, {120, 70}), 54, kWhite)
                           .get<engine::Text>();
    ui::text(panel, "Unit", "km/h", centered({-30, 38}, {120, 26}), 20, kWhite);
    dash.gear_text =
        *ui::text(panel, "Gear", "N", centered({62, 0}, {60, 70}), 48, kYellow).get<engine::Text>();
    st.gm.uIDashboardDisplay = dash;
}

}  // namespace

void build_hud(Stage& st) {
    auto& s = st.scene;
    auto& hud = ui::canvas(s, "HUD", 20);
    build_top_bar(st, hud);
    build_inout(st, hud);

    // What belongs to driving but is not on screen: the controls' reading of keys and pointer,
    // and the engine's hum.
    auto& things = s.create("Vehicle_things");
    auto& hum = s.create("Engineonoff", &things).add<engine::AudioSource>();
    hum.clip = "bus_engine";
    hum.loop = true;
    hum.play_on_awake = true;
    hum.volume = 0.4f;
    st.gm.Vehicle_things = things;
    st.gm.Engineonoff = hum.object();

    auto& vehicle_canvas = ui::canvas(s, "Vehicle_Canvas", 15);
    build_drive_controls(st, vehicle_canvas);
    build_dashboard(st, vehicle_canvas);
    build_driving_view(st, vehicle_canvas);
    build_driving_views(st, vehicle_canvas);
    st.gm.Vehicle_Canvas = vehicle_canvas;
}

}  // namespace content::gameplay
