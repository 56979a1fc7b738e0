#include <string>

#include "content/common.h"
#include "content/menu_style.h"
#include "content/scene_table.h"
#include "content/scenes.h"
#include "content/ui_build.h"
#include "platform/ui/shake.h"
#include "platform/ui/ui.h"
#include "puzzle/GameController.h"
#include "puzzle/LevelSelection.h"
#include "puzzle/MiniGameplayerpref.h"
#include "puzzle/board_maker.h"

// Scene 3, the puzzle level select (portrait): a grid of 30 level buttons, each with its open
// face (child 0) and lock face (child 1), the way back to the menu and the loading screen that
// covers the first seconds.
namespace content {

namespace {

using engine::Color;
using engine::Picture;
using engine::SceneObject;
using ui::anchored;
using ui::centered;

const Color kBackdrop = Color::rgb(0x14202B);
const Color kBand = Color::rgb(0x1B2A38);
const Color kSoftText = Color::rgb(0xB8C4D6);
const Color kLockFace = Color::rgb(0x39475A);
const Color kPadlock = Color::rgb(0xA8B3C4);
const Color kStar = Color::rgb(0xFFF3B0);
const Color kLoading = Color::rgb(0x0E161F);
const Color kDaily = Color::rgb(0x2E86AB);
const Color kMore = Color::rgb(0x3D5A80);

constexpr int kColumns = 5;
constexpr float kButton = 104;
constexpr float kPitchX = 124, kPitchY = 128;

Picture level_picture(const std::string& name, unsigned colour) {
    Picture p;
    p.name = name;
    p.width_px = static_cast<int>(kButton);
    p.height_px = static_cast<int>(kButton);
    p.color = Color::rgb(colour);
    return p;
}

SceneObject& level_button(SceneObject& panel, LevelSelection& select, int level,
                          const Picture& face) {
    const int row = level / kColumns, column = level % kColumns;
    const engine::Vec2 at{(static_cast<float>(column) - 2.0f) * kPitchX,
                          (static_cast<float>(row) - 2.5f) * kPitchY + 40};
    SceneObject& button = ui::button(panel, "Level " + std::to_string(level + 1), "",
                                     centered(at, {kButton, kButton}), "select_Level", level,
                                     engine::bind(select, &LevelSelection::select_Level, level));
    // A locked level shakes when pressed: it is there, only not open yet.
    button.get<engine::Button>()->on_refused =
        engine::Callback<>({&button}, [&button] { engine::Shake::play(button); });
    auto* image = button.get<engine::Image>();
    image->color = {1, 1, 1, 1};
    image->picture = face;
    // Child 0: the open face, the level's number as the player counts.
    ui::text(button, "open", std::to_string(level + 1), centered({0, 0}, {kButton, kButton}), 44,
             Color::rgb(0x10212E))
        .get<engine::Text>()
        ->bold = true;
    // Child 1: the lock face covers the button with a padlock: a shackle over a body with a
    // keyhole (a cross would read as a level failed).
    SceneObject& lock =
        ui::image(button, "lock", centered({0, 0}, {kButton, kButton}), kLockFace, "lock");
    ui::text(lock, "Shackle", "\u2229", centered({0, -14}, {60, 60}), 54, kPadlock)
        .get<engine::Text>()
        ->bold = true;
    SceneObject& body = ui::image(lock, "Body", centered({0, 14}, {50, 38}), kPadlock, "padlock");
    ui::image(body, "Keyhole", centered({0, 0}, {8, 16}), kLockFace, "keyhole");
    // Child 2: the star of a level solved in the fewest moves.
    SceneObject& best =
        ui::text(button, "best", "\u2605", centered({36, -36}, {40, 40}), 34, kStar);
    best.set_active(false);
    // Child 3: the player's own record once the level is solved, in a size still read on a
    // phone, where the button is a finger's width.
    SceneObject& own =
        ui::text(button, "own", "", centered({0, 36}, {kButton, 26}), 20, Color::rgb(0x10212E));
    own.set_active(false);
    return button;
}

}  // namespace

void build_puzzle_select_scene(engine::Scene& s) {
    add_main_camera(s).background = kBackdrop;
    fit_camera_to_screen(s, 5.625f, 10);  // the reference portrait screen's world, as in play
    s.create("MiniGameplayerpref").add<MiniGameplayerpref>();

    auto& select = s.create("LevelSelection").add<LevelSelection>();
    select.links = puzzle_links();
    select.selected_image = level_picture("level_selected", 0x7BD389);
    const Picture face = level_picture("level_open", 0xFFB347);

    auto& canvas = ui::canvas(s, "Canvas");
    ui::fill(canvas, "Background", kBackdrop, /*blocks_pointer=*/false);
    ui::image(canvas, "Band", anchored({0.5f, 0}, {0, 130}, {720, 200}), kBand, "band");
    style::title(canvas, "Title", "PUZZLE", anchored({0.5f, 0}, {0, 105}, {700, 90}), 72);
    ui::text(canvas, "Subtitle", "Clear the way out for your car",
             anchored({0.5f, 0}, {0, 175}, {700, 50}), 30, kSoftText);

    // Its own canvas, so scripts reach a button as "LevelPanel/Level 3/lock".
    SceneObject& panel = ui::canvas(s, "LevelPanel", 1);
    const int levels = GameController::MaxLevel();
    for (int i = 0; i < levels; ++i)
        select.Levels.emplace_back(level_button(panel, select, i, face));

    // Boards beyond the catalogue: today's board above the levels, more boards of each band
    // after level 30.
    SceneObject& daily =
        style::button(canvas, "DailyButton", "Daily", anchored({0.5f, 0}, {0, 262}, {560, 56}),
                      "select_Daily", engine::bind(select, &LevelSelection::select_Daily), kDaily);
    select.DailyText = daily.find_child("Text")->get<engine::Text>();
    select.DailyText->font_size = 26;
    for (std::size_t i = 0; i < Bands().size(); ++i) {
        const auto band = static_cast<int>(i);
        SceneObject& more =
            ui::button(canvas, "More " + std::string(Bands()[i].name), "More",
                       anchored({0.5f, 1}, {(static_cast<float>(i) - 1.5f) * 165, -186}, {150, 64}),
                       "select_Endless", band,
                       engine::bind(select, &LevelSelection::select_Endless, band), kMore);
        style::set_label(more);
        auto* label = more.find_child("Text")->get<engine::Text>();
        label->font_size = 22;
        select.EndlessTexts.emplace_back(label);
    }

    style::button(canvas, "MenuButton", "Menu", anchored({0.5f, 1}, {0, -100}, {300, 80}),
                  "mainmenu", engine::bind(select, &LevelSelection::mainmenu), style::kSlate, 34);

    // The loading screen is shown when the scene opens and hidden by the level select.
    SceneObject& loading = ui::canvas(s, "LoadingCanvas", 10);
    SceneObject& screen = ui::fill(loading, "loadingscreen", kLoading);
    style::title(screen, "LoadingText", "Loading...", centered({0, -40}, {600, 80}), 48);
    // Below the turning spinner's reach, and a way back while the board is being made.
    SceneObject& making = ui::text(screen, "MakingText", "Making a new board...",
                                   centered({0, 230}, {600, 60}), 32, kSoftText);
    making.set_active(false);
    select.MakingText = making.get<engine::Text>();
    SceneObject& cancel = style::button(
        screen, "CancelMaking", "Cancel", centered({0, 360}, {300, 96}), "cancel_making",
        engine::bind(select, &LevelSelection::cancel_making), style::kSlate, 34);
    cancel.set_active(false);
    select.CancelMaking = cancel;
    loading_spinner(screen);
    select.loadingscreen = screen;
}

}  // namespace content
