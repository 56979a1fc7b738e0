#include <string>

#include "content/common.h"
#include "content/menu_style.h"
#include "content/scene_table.h"
#include "content/scenes.h"
#include "content/ui_build.h"
#include "platform/core/animator.h"
#include "platform/core/audio.h"
#include "platform/physics/physics2d.h"
#include "platform/render/sprite.h"
#include "puzzle/GameController.h"
#include "puzzle/HR_Gameplay.h"
#include "puzzle/MiniGameplayerpref.h"
#include "puzzle/PopUp.h"
#include "puzzle/Raycast.h"
#include "puzzle/UndoButtonLook.h"

// Scene 4, puzzle play (portrait): the 6 x 6 grid in the middle of the screen with the exit at
// the right end of row 2, the player's car over cells (2, 0) and (2, 1), the level label above,
// undo, reset and hint below, and the pause and level-complete panels.
//
// World layout: the camera shows 5.625 x 10 units; a cell is 0.84 units, so the board with its
// frame and the exit beside it spans nearly the whole width of the portrait screen, with the
// level's words above it and the buttons below. The car's own position is chosen so that the exit
// check's ray, which starts 1.7 right and 0.35 down from it, begins in the middle of cell (2, 2):
// inside the exit row, and no further right than column 2, so a block standing anywhere in the
// row stops it.
namespace content {

namespace {

constexpr unsigned kBlockPalette[] = {0xF4A261, 0x2A9D8F, 0xE9C46A, 0x8AB17D, 0x4CC9F0,
                                      0x9B5DE5, 0xB5838D, 0x457B9D, 0xF15BB5, 0xFEE440,
                                      0x00BBF9, 0x6A994E, 0xC77DFF};

using engine::Color;
using engine::Picture;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using ui::anchored;
using ui::centered;

constexpr float kBoxSize = 84;
constexpr float kUnit = kBoxSize / 100;
constexpr float kGridSide = 6 * kUnit;  // 5.04 units square
constexpr float kFrameEdge = 0.12f;     // the board's dark frame round the cells
constexpr float kExitWidth = 0.28f;     // the exit mark, just right of the frame's edge
// The grid's top-left corner: centred at y 0, and left of centre by as much as the exit takes on
// the right.
constexpr Vec2 kLeftTop{-2.66f, kGridSide / 2};
constexpr Vec2 kRayFromCar{1.7f, -0.35f};
// The canvas line (from the bottom) where the level's words stand: between the board's lower
// edge and the row of buttons.
constexpr float kWordsAboveButtons = -260;
constexpr Vec3 kOutOfView{500, 500, 1};
constexpr int kBlockEdgePx = 5;  // of a 76-pixel cell
// The world seen on the reference portrait screen (720 x 1280): on other shapes the camera is
// fitted so that all of it stays in view, the board and its exit included.
constexpr float kViewWidth = 5.625f;
constexpr float kViewHeight = 10;

const Color kSky = Color::rgb(0x14202B);
const Color kFrame = Color::rgb(0x0B131B);
const Color kCell = Color::rgb(0x2C3E50);
const Color kExitRow = Color::rgb(0x34495E);
const Color kCar = Color::rgb(0xE63946);
const Color kGlow = Color::rgb(0xFFD166, 0.45f);
const Color kLine = Color::rgb(0xFFD166, 0.85f);
const Color kExit = Color::rgb(0x2ECC71);
const Color kArrow = Color::rgb(0xFFE066);
const Color kTitle = style::kYellow;
const Color kDim = Color::rgb(0x000000, 0.6f);
const Color kPopupDim = Color::rgb(0x000000, 0.45f);
const Color kSoftText = style::kSoftText;
const Color kTextLight = Color::rgb(0xF1F5F9);
const Color kTeal = style::kTeal;
const Color kSlate = style::kSlate;
const Color kGreen = style::kGreen;
const Color kOrange = style::kOrange;
const Color kRed = style::kRed;

// Block artwork: drawn along its +x axis from its top-left corner, 100 px per world unit.
Picture block_picture(const std::string& name, int cells, unsigned colour, float alpha = 1) {
    Picture p;
    p.name = name;
    p.width_px = static_cast<int>(kBoxSize) * cells;
    p.height_px = static_cast<int>(kBoxSize);
    p.pivot = {0, 1};
    p.color = Color::rgb(colour, alpha);
    return p;
}

Picture centred_picture(const std::string& name, float w_units, float h_units, Color colour) {
    Picture p;
    p.name = name;
    p.width_px = static_cast<int>(w_units * 100 + 0.5f);
    p.height_px = static_cast<int>(h_units * 100 + 0.5f);
    p.color = colour;
    return p;
}

engine::SpriteRenderer& sprite(SceneObject& o, const Picture& p, int order) {
    auto& r = o.add<engine::SpriteRenderer>();
    r.picture = p;
    r.sorting_order = order;
    return r;
}

Vec3 cell_centre(int row, int column) {
    return {kLeftTop.x + kUnit * (static_cast<float>(column) + 0.5f),
            kLeftTop.y - kUnit * (static_cast<float>(row) + 0.5f), 0};
}

void build_grid(engine::Scene& s) {
    SceneObject& board = s.create("Board");
    board.set_local_position({kLeftTop.x + kGridSide / 2, kLeftTop.y - kGridSide / 2, 0});
    sprite(board,
           centred_picture("board", kGridSide + 2 * kFrameEdge, kGridSide + 2 * kFrameEdge, kFrame),
           -4);
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 6; ++column) {
            SceneObject& cell =
                s.create("Cell " + std::to_string(row) + std::to_string(column), &board);
            cell.set_position(cell_centre(row, column));
            Color c = row == 2 ? kExitRow : kCell;
            sprite(cell, centred_picture("cell", kUnit - 0.06f, kUnit - 0.06f, c), -3);
        }
    }
}

// The car that stands on block 0's two cells, its exit check, glow and drive-out.
SceneObject& build_car(engine::Scene& s, HR_Gameplay& gameplay) {
    SceneObject& car = s.create("Player");
    const Vec3 ray_start = cell_centre(2, 2);
    const Vec3 at{ray_start.x - kRayFromCar.x, ray_start.y - kRayFromCar.y, 0};
    car.set_local_position(at);
    Picture body = centred_picture("car", 2 * kUnit, kUnit, kCar);
    body.glyph = "\u25B6";
    // The picture covers cells (2, 0) and (2, 1) from the car's own position.
    body.pivot = {(at.x - kLeftTop.x) / (2 * kUnit), (at.y - (kLeftTop.y - 3 * kUnit)) / kUnit};
    sprite(car, body, 2);
    car.add<engine::BoxCollider2D>().fit(body);

    SceneObject& glow = s.create("Glow", &car);
    glow.set_position(cell_centre(2, 0) + Vec3{kUnit / 2, 0, 0});
    sprite(glow, centred_picture("glow", 2 * kUnit + 0.16f, kUnit + 0.16f, kGlow), 1);
    glow.set_active(false);

    SceneObject& line = s.create("line");
    const float from = kLeftTop.x + 2 * kUnit, to = kLeftTop.x + kGridSide;
    line.set_local_position({(from + to) / 2, cell_centre(2, 0).y, 0});
    sprite(line, centred_picture("exit_line", to - from, 0.06f, kLine), 3);
    line.set_active(false);

    auto& animator = car.add<engine::Animator>();
    engine::AnimationClip drive;
    drive.name = "DriveOut";
    // Out through the exit and on, past the edge of any window beside the board.
    drive.position_keys = {
        {0, {0, 0, 0}}, {0.25f, {0.3f, 0, 0}}, {1.2f, {6.5f, 0, 0}}, {2.4f, {40, 0, 0}}};
    animator.add_clip(std::move(drive));
    animator.add_trigger_transition("NextState", "DriveOut");

    auto& exit_check = car.add<Raycast>();
    exit_check.gameplay = gameplay;
    exit_check.currentani = animator;
    exit_check.Glow = glow;
    exit_check.line = line;
    return car;
}

void build_exit(engine::Scene& s) {
    SceneObject& exit = s.create("Exit");
    exit.tag = "win";
    exit.set_local_position(
        {kLeftTop.x + kGridSide + kFrameEdge + kExitWidth / 2, cell_centre(2, 0).y, 0});
    Picture p = centred_picture("exit", kExitWidth, kUnit, kExit);
    p.glyph = "\u00BB";
    sprite(exit, p, -2);
    exit.add<engine::BoxCollider2D>().fit(p);
}

SceneObject& build_hint_arrow(engine::Scene& s, SceneObject& controller) {
    SceneObject& arrow = s.create("HintArrow", &controller);
    arrow.set_position(kOutOfView);
    sprite(arrow, centred_picture("hint_arrow", 0.5f, 0.14f, kArrow), 5);
    SceneObject& head = s.create("Head", &arrow);
    head.set_local_position({0.25f, 0, 0});
    head.set_local_rotation(engine::Quat::euler(0, 0, 45));
    sprite(head, centred_picture("hint_arrow_head", 0.26f, 0.26f, kArrow), 5);
    return arrow;
}

SceneObject& panel_button(SceneObject& parent, const std::string& name, const std::string& label,
                          Vec2 at, const std::string& op, engine::Callback<> call,
                          Color colour = kOrange) {
    return style::button(parent, name, label, centered(at, {360, 96}), op, std::move(call), colour,
                         34);
}

// A popup panel: a dim layer over the whole screen that takes every click not on the panel's own
// buttons (so Undo, Reset, Hint and pause beneath are out of reach), and the panel box. It lives
// on a canvas drawn above the play screen's own buttons.
SceneObject& popup(SceneObject& canvas, const std::string& name, const std::string& title,
                   SceneObject& backdrop, Vec2 box_size = {520, 760}) {
    SceneObject& root = ui::fill(canvas, name, kPopupDim);
    root.add<PopUp>().TransBG = backdrop;
    style::box(root, "Box", centered({0, 0}, box_size));
    style::title(root, "Title", title, centered({0, 80 - box_size.y / 2}, {box_size.x - 20, 80}),
                 52);
    root.set_active(false);
    return root;
}

}  // namespace

void build_puzzle_play_scene(engine::Scene& s) {
    add_main_camera(s).background = kSky;
    fit_camera_to_screen(s, kViewWidth, kViewHeight);
    s.create("MiniGameplayerpref").add<MiniGameplayerpref>();
    build_grid(s);
    build_exit(s);

    SceneObject& results = s.create("HR_Gameplay");
    auto& gameplay = results.add<HR_Gameplay>();
    gameplay.links = puzzle_links();
    auto& music = results.add<engine::AudioSource>();
    music.clip = "puzzle_music";
    music.loop = true;
    music.play_on_awake = true;

    Raycast& exit_check = *build_car(s, gameplay).get<Raycast>();

    SceneObject& controller_object = s.create("GameController");
    auto& controller = controller_object.add<GameController>();
    controller.boxSize = kBoxSize;
    controller.LeftTopPos = kLeftTop;
    controller.PlayerSprite = block_picture("player_block", 2, 0xE63946);
    controller.HintSprite = block_picture("hint_ghost", 2, 0xFFFFFF, 0.35f);
    // One palette for both lengths, in block order: a board has at most 13 blocks besides the
    // car, and each gets a colour of its own, none the car's red.
    for (unsigned colour : kBlockPalette) {
        controller.smallblocks.push_back(block_picture("block2", 2, colour));
        controller.Bigblocks.push_back(block_picture("block3", 3, colour));
    }
    // Every block has a dark edge, so touching blocks never merge into one shape.
    for (auto* set : {&controller.smallblocks, &controller.Bigblocks})
        for (std::size_t i = 0; i < set->size(); ++i) {
            Picture& p = (*set)[i];
            p.name += "_" + std::to_string(i + 1);
            p.outline_px = kBlockEdgePx;
            p.outline = kFrame;
        }
    controller.HintArrow = build_hint_arrow(s, controller_object);

    // Dims the board behind a popup panel; it waits out of view. Wide and tall enough to dim the
    // whole window beside the portrait frame too, whatever its shape.
    SceneObject& backdrop = s.create("TransBG");
    backdrop.set_local_position({500, 500, 0});
    sprite(backdrop, centred_picture("dim", 400, 400, kDim), 50);

    // ---- Interface ----
    SceneObject& canvas = ui::canvas(s, "Canvas");
    SceneObject& label = style::title(canvas, "currLevelText", GameController::LevelLabel(0),
                                      anchored({0.5f, 0}, {0, 150}, {500, 80}), 60);
    controller.currLevelText = label.get<engine::Text>();
    controller.MovesText = ui::text(canvas, "MovesText", "Moves 0",
                                    anchored({0.5f, 0}, {-140, 215}, {260, 50}), 36, kSoftText)
                               .get<engine::Text>();
    controller.BestText = ui::text(canvas, "BestText", "Par 0",
                                   anchored({0.5f, 0}, {140, 215}, {260, 50}), 36, kSoftText)
                              .get<engine::Text>();
    SceneObject& own_best = ui::text(canvas, "OwnBestText", "Your best 0",
                                     anchored({0.5f, 0}, {0, 258}, {500, 40}), 28, kSoftText);
    own_best.set_active(false);
    controller.OwnBestText = own_best.get<engine::Text>();

    SceneObject& popups = ui::canvas(s, "PopupCanvas", 5);
    SceneObject& pause_panel = popup(popups, "PausePanel", "Paused", backdrop);
    SceneObject& complete_panel =
        popup(popups, "Level_Complete_panel", "Level Complete!", backdrop);

    SceneObject& pause_button = style::button(canvas, "PauseButton", "II",
                                              anchored({1, 0}, {-80, 80}, {96, 96}), "pasuepanel",
                                              engine::Callback<>({&gameplay, &pause_panel},
                                                                 [&gameplay, &pause_panel] {
                                                                     pause_panel.set_active(true);
                                                                     gameplay.pasuepanel();
                                                                 }),
                                              kSlate);
    const float bottom = -170;
    SceneObject& undo =
        style::button(canvas, "Undo", "Undo", anchored({0.5f, 1}, {-230, bottom}, {200, 96}),
                      "Undo", engine::bind(controller, &GameController::Undo), kTeal, 38);
    controller.UndoButton = undo;
    undo.add<UndoButtonLook>();

    // Reset asks first when it would throw away a hint a video paid for.
    SceneObject& reset_confirm = popup(popups, "ResetConfirm", "Reset?", backdrop, {560, 420});
    ui::text(reset_confirm, "Question", "Reset and lose the hint?", centered({0, -40}, {520, 50}),
             32, kTextLight);
    ui::text(reset_confirm, "Note", "Another hint takes another video.",
             centered({0, 4}, {520, 40}), 24, kSoftText);
    style::button(
        reset_confirm, "KeepHint", "Keep hint", centered({-130, 110}, {230, 90}), "keep_hint",
        engine::Callback<>({&reset_confirm}, [&reset_confirm] { reset_confirm.set_active(false); }),
        kGreen, 32);
    style::button(reset_confirm, "ResetAnyway", "Reset", centered({130, 110}, {230, 90}),
                  "reset_and_lose_hint", engine::bind(controller, &GameController::restartgmae),
                  kRed, 32);
    style::button(canvas, "restartgmae", "Reset", anchored({0.5f, 1}, {0, bottom}, {200, 96}),
                  "restartgmae",
                  engine::Callback<>({&controller, &reset_confirm},
                                     [&controller, &reset_confirm] {
                                         if (controller.ResetWouldDropPaidHint())
                                             reset_confirm.set_active(true);
                                         else
                                             controller.restartgmae();
                                     }),
                  kSlate, 38);
    SceneObject& hint =
        style::button(canvas, "hint", "Hint", anchored({0.5f, 1}, {230, bottom}, {200, 96}),
                      "watchvideo", engine::bind(gameplay, &HR_Gameplay::watchvideo), kGreen, 38);
    // The note belongs to the hint button and goes with it when the car drives out.
    ui::text(hint, "HintNote", "watch a video for a hint", centered({-230, 90}, {600, 40}), 26,
             Color::rgb(0xB8C4D6));

    SceneObject& tip =
        ui::text(canvas, "FirstLevelTip", "Drag a block along its length",
                 anchored({0.5f, 1}, {0, kWordsAboveButtons}, {640, 50}), 32, kTitle);
    tip.set_active(false);
    exit_check.FirstLevelTip = tip.get<engine::Text>();

    // Between the board and the buttons, over the level's tip while it shows.
    gameplay.VideoNotice =
        style::video_notice(canvas, anchored({0.5f, 1}, {0, kWordsAboveButtons}, {600, 56}), 28);

    SceneObject& clear = ui::text(canvas, "LevelClearobj", "Clear!",
                                  centered({0, -380}, {600, 100}), 80, Color::rgb(0x7BD389));
    clear.set_active(false);
    controller.LevelClearobj = clear;

    // The pause panel's buttons.
    panel_button(pause_panel, "Resume", "Resume", {0, -180}, "Resume",
                 engine::Callback<>({&gameplay, &pause_panel}, [&gameplay, &pause_panel] {
                     pause_panel.set_active(false);
                     gameplay.Resume();
                 }));
    // Restart throws the paid hint away as Reset does, so it asks the same question first; the
    // question stands over the pause panel, which stays while the hint is kept.
    panel_button(pause_panel, "Restart", "Restart", {0, -70}, "Restart",
                 engine::Callback<>({&controller, &gameplay, &reset_confirm},
                                    [&controller, &gameplay, &reset_confirm] {
                                        if (controller.ResetWouldDropPaidHint())
                                            reset_confirm.set_active(true);
                                        else
                                            gameplay.Restart();
                                    }));
    SceneObject& sound_on = panel_button(pause_panel, "soundOFfbtn", "Sound: On", {0, 40}, "Sound",
                                         engine::bind(gameplay, &HR_Gameplay::Sound), kTeal);
    SceneObject& sound_off = panel_button(pause_panel, "soundOnbtn", "Sound: Off", {0, 40}, "Sound",
                                          engine::bind(gameplay, &HR_Gameplay::Sound), kSlate);
    panel_button(pause_panel, "Levels", "Levels", {0, 150}, "back",
                 engine::bind(gameplay, &HR_Gameplay::back));
    panel_button(pause_panel, "Home", "Home", {0, 260}, "home",
                 engine::bind(gameplay, &HR_Gameplay::home));

    // The level-complete panel's buttons.
    // The count of the level just won, and its mark when it took the fewest moves.
    gameplay.ResultMoves = ui::text(complete_panel, "ResultMoves", "Moves 0",
                                    centered({-120, -225}, {230, 56}), 40, kTextLight)
                               .get<engine::Text>();
    gameplay.ResultBest = ui::text(complete_panel, "ResultBest", "Par 0",
                                   centered({120, -225}, {230, 56}), 40, kTextLight)
                              .get<engine::Text>();
    SceneObject& mark = ui::text(complete_panel, "BestMark", "\u2605 Fewest moves!",
                                 centered({0, -165}, {460, 56}), 38, kTitle);
    mark.set_active(false);
    gameplay.BestMark = mark;
    SceneObject& own = ui::text(complete_panel, "ResultOwn", "Your best 0",
                                centered({0, -165}, {460, 56}), 36, kTextLight);
    own.set_active(false);
    gameplay.ResultOwn = own.get<engine::Text>();
    panel_button(complete_panel, "Next", "Next Level", {0, -75}, "next_level",
                 engine::bind(gameplay, &HR_Gameplay::next_level), kGreen);
    panel_button(complete_panel, "Replay", "Replay", {0, 35}, "restartonwin",
                 engine::bind(gameplay, &HR_Gameplay::restartonwin));
    panel_button(complete_panel, "Levels", "Levels", {0, 145}, "back",
                 engine::bind(gameplay, &HR_Gameplay::back));
    panel_button(complete_panel, "Home", "Home", {0, 255}, "home",
                 engine::bind(gameplay, &HR_Gameplay::home));

    SceneObject& loading_canvas = ui::canvas(s, "LoadingCanvas", 10);
    SceneObject& loading = ui::fill(loading_canvas, "loadingscreen", Color::rgb(0x0E161F));
    style::title(loading, "LoadingText", "Loading...", centered({0, -40}, {600, 80}), 48);
    loading_spinner(loading);
    loading.set_active(false);

    gameplay.Level_Complete_panel = complete_panel;
    gameplay.loadingscreen = loading;
    gameplay.hint = hint;
    gameplay.soundOFfbtn = sound_on;
    gameplay.soundOnbtn = sound_off;
    gameplay.PauseButton = pause_button;
}

}  // namespace content
