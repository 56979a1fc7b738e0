/*
 * Builds the whole menu in code. build_menu_scene creates the MainMeny controller first and hands
 * it to one builder per panel; each builder creates its objects, binds the buttons through Ops and
 * stores references back into the controller. The order of the builders matters, because some read
 * references that earlier ones stored. The bus tables, the fleet's entries and the controller's
 * bus lists share one index, and the same holds for each level list and the numbers its buttons
 * pass. Of the panels made with panel_canvas, only the main one starts active.
 */
#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "content/bus_fleet.h"
#include "content/common.h"
#include "content/level_stars_shown.h"
#include "content/menu_feedback.h"
#include "content/menu_style.h"
#include "content/scenes.h"
#include "content/ui_build.h"
#include "platform/core/audio.h"
#include "shell/MainMeny.h"
#include "shell/audiomanagermain.h"

// Scene 1, the main menu: the backdrop, one canvas per panel (so each panel is
// a root object that scripts reach as "LevelPanel/Level 3/lock"), the menu
// controller with every reference set, the menu music and the fade overlay.
namespace content {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using ui::anchored;
using ui::centered;
using namespace content::style;

// ---- Look
// ------------------------------------------------------------------------------------

const Color kBackdropBand = Color::rgb(0x16263D);
const Color kRoad = Color::rgb(0x1F2B3A);
const Color kLaneMark = Color::rgb(0xE8E2C8, 0.55f);
const Color kInk = Color::rgb(0x1A1A1A);
const Color kWindow = Color::rgb(0x9ED3F0);
const Color kTyre = Color::rgb(0x22252B);
const Color kLock = Color::rgb(0x0B1220, 0.78f);

// The look and price tables below hold four rows each, as does the starting lock list in
// build_garage. A larger fleet would leave the extra table rows zeroed, with a null name and a
// price of 0, and a smaller one would not compile, so change them all together.
constexpr int kBusCount = kFleetSize;
constexpr int kCareerLevels = 20;
constexpr int kParkingLevels = 15;

// What the garage needs to draw a bus. Paint and stat bars are not kept here but come from
// bus_fleet() at the same index.
struct BusLook {
    const char* name;
    bool double_deck;
    int length;  // body width in pixels
};

// Bus k of the garage: the same index as "Truck" and the bus-lock record.
const std::array<BusLook, kBusCount> kBuses = {{
    {"CITY HOPPER", false, 440},
    {"METRO LINER", false, 500},
    {"HIGHLAND COACH", false, 540},
    {"DOUBLE DECKER", true, 500},
}};

// Prices in coins. The first bus is free and owned from the start, so a new
// player can drive.
const std::array<int, kBusCount> kBusPrices = {0, 2000, 5000, 10000};

engine::Picture flat_picture(const std::string& name, Color color, const std::string& glyph = "") {
    engine::Picture p;
    p.name = name;
    p.color = color;
    p.glyph = glyph;
    return p;
}

// An image drawn by its picture's colour (the image itself only tints), so
// swapping the picture shows as a colour change.
void use_picture(SceneObject& o, const engine::Picture& picture) {
    // The object must already carry an Image, as the buttons passed in here do. White as the tint
    // leaves the picture's own colour unchanged.
    auto* image = o.get<engine::Image>();
    image->color = kWhite;
    image->picture = picture;
}

// A higher sort order lies on top. The main, garage and mode panels share 10, the level lists use
// 12, settings 20, the quit question 21 and loading 30; the notice canvas fits in at 25. The
// active flag sets only the starting state.
SceneObject& panel_canvas(engine::Scene& s, const std::string& name, int sort_order, bool active) {
    auto& c = ui::canvas(s, name, sort_order);
    c.set_active(active);
    return c;
}

SceneObject& header(SceneObject& parent, const std::string& title) {
    return ui::text(parent, "Header", title, anchored({0.5f, 0}, {0, 58}, {900, 80}), 54, kYellow);
}

// The menu controller's operations as button calls.
struct Ops {
    // Not owned: the controller must outlive every use of this struct, which is passed by value
    // from builder to builder.
    MainMeny* m;
    // This form binds an operation without arguments. The one below fixes the argument now, so
    // twenty level buttons can share Select_Level and each still passes its own index.
    engine::Callback<> operator()(void (MainMeny::*op)()) const { return engine::bind(*m, op); }
    engine::Callback<> operator()(void (MainMeny::*op)(int), int arg) const {
        return engine::bind(*m, op, arg);
    }
};

// ---- Backdrop
// --------------------------------------------------------------------------------

void build_backdrop(engine::Scene& s) {
    auto& c = ui::canvas(s, "Backdrop", 0);
    ui::fill(c, "Sky", kBackdrop, /*blocks_pointer=*/false);
    // A city skyline and a road along the bottom, behind every panel. The towers stand at the
    // screen's two sides and the road spans its width, whatever the window's shape.
    struct Tower {
        float x, height;
        bool right;  // measured from the right edge
    };
    const std::array<Tower, 9> towers = {{{70, 180, false},
                                          {150, 260, false},
                                          {240, 150, false},
                                          {330, 300, false},
                                          {-330, 220, true},
                                          {-240, 320, true},
                                          {-160, 170, true},
                                          {-80, 270, true},
                                          {-40, 200, true}}};
    // The foot of each tower rests on the road's top edge, 120 pixels above the bottom: a height
    // of 180 puts the centre at -210, so the tower runs from -300 to -120.
    for (std::size_t i = 0; i < towers.size(); ++i) {
        const Tower& t = towers[i];
        auto& o = ui::image(
            c, "Tower " + std::to_string(i),
            anchored({t.right ? 1.0f : 0.0f, 1}, {t.x, -120 - t.height / 2}, {76, t.height}),
            kBackdropBand, "tower");
        o.get<engine::Image>()->raycast_target = false;
    }
    auto& road = ui::image(c, "Road", anchored({0.5f, 1}, {0, -60}, {1280, 120}), kRoad, "road");
    road.get<engine::UiRect>()->stretch_width = true;
    road.get<engine::Image>()->raycast_target = false;
    // Marks from the middle out, enough for the widest screens.
    for (int i = -16; i < 16; ++i) {
        // Marks are centred 160 pixels apart and are 90 wide, leaving gaps of 70. From i = -16 to
        // 15 the centres run from -2480 to 2480, evenly about the middle, and the names count from
        // 0 to 31.
        auto& mark = ui::image(road, "Lane " + std::to_string(i + 16),
                               centered({80.0f + 160.0f * static_cast<float>(i), 0}, {90, 10}),
                               kLaneMark, "lane");
        mark.get<engine::Image>()->raycast_target = false;
    }
}

// ---- Main panel
// ------------------------------------------------------------------------------

void build_main_panel(engine::Scene& s, MainMeny& m, Ops on) {
    auto& p = panel_canvas(s, "MainPanel", 10, true);
    m.MainPanel = p;
    ui::text(p, "Title", "ZEPHYRAN", anchored({0.5f, 0}, {0, 130}, {1000, 150}), 124, kYellow)
        .get<engine::Text>()
        ->bold = true;
    ui::text(p, "Subtitle", "SCHOOL BUS DRIVER", anchored({0.5f, 0}, {0, 215}, {800, 50}), 30,
             kSoftText);

    // The buttons stand clear of the banner along the bottom and of the notices just above it
    // (see desktop::notice_box).
    auto& play = ui::button(p, "PlayButton", "PLAY", centered({0, -30}, {380, 112}), "PlayPressed",
                            on(&MainMeny::PlayPressed), kOrange);
    set_label(play, kWhite, 56);
    auto& puzzle = ui::button(p, "PuzzleButton", "BLOCK PUZZLE", centered({0, 80}, {380, 80}),
                              "mini_game", on(&MainMeny::mini_game), kTeal);
    set_label(puzzle, kWhite, 32);

    auto& quit = ui::button(p, "QuitButton", "QUIT", anchored({1, 0}, {-90, 50}, {140, 56}),
                            "QuitPressed", on(&MainMeny::QuitPressed), kRed);
    set_label(quit, kWhite, 24);

    // op is the operation's name as text and call is the member that gets bound, so the two have
    // to name the same operation in each row.
    struct Small {
        const char* name;
        const char* label;
        const char* op;
        void (MainMeny::*call)();
        Color color;
    };
    const std::array<Small, 4> row = {{
        {"SettingsButton", "SETTINGS", "OnSettingsPressed", &MainMeny::OnSettingsPressed, kSlate},
        {"ShareButton", "SHARE", "OnAndroidTextSharingClick", &MainMeny::OnAndroidTextSharingClick,
         kSlate},
        {"MoreGamesButton", "MORE GAMES", "MoreGames", &MainMeny::MoreGames, kSlate},
        {"PrivacyButton", "PRIVACY", "PrivacyPolicy", &MainMeny::PrivacyPolicy, kSlate},
    }};
    for (std::size_t i = 0; i < row.size(); ++i) {
        // Buttons 200 wide stand 220 apart, at -330, -110, 110 and 330, which centres the row; a
        // fifth entry would need a new starting x.
        const float x = -330.0f + 220.0f * static_cast<float>(i);
        auto& b = ui::button(p, row[i].name, row[i].label, centered({x, 170}, {200, 60}), row[i].op,
                             on(row[i].call), row[i].color);
        set_label(b, kWhite, 22);
    }
}

// ---- Garage
// ----------------------------------------------------------------------------------

// A garage bus's paint: the fleet's, as the bus wears it in play.
const BusLivery& livery_of(const BusLook& look) {
    // The index comes from the address, so look must refer to an element of kBuses itself; a copy
    // would give a meaningless distance.
    const auto k = static_cast<std::size_t>(&look - kBuses.data());
    // The index is capped at the fleet's last bus. The fleet must not be empty, as size() - 1
    // would then wrap round.
    return bus_fleet()[std::min(k, bus_fleet().size() - 1)].livery;
}

SceneObject& bus_picture(SceneObject& parent, const std::string& name, const BusLook& look) {
    auto& bus = ui::group(parent, name, centered({0, 0}, {560, 260}));
    const float w = static_cast<float>(look.length);
    const float h = look.double_deck ? 210.0f : 150.0f;
    // The body's bottom edge is at y = 80 for either kind: 150 tall, it starts at -70 with its
    // centre at 5; 210 tall, it starts at -130 with its centre at -25.
    const float top = 80.0f - h;  // the wheels stand on y = 80
    auto& body = ui::image(bus, "Body", centered({0, top + h / 2}, {w, h}),
                           Color::rgb(livery_of(look).body), "bus body");
    body.get<engine::Image>()->raycast_target = false;
    // Parts hung on the body are measured from its centre, so -h / 2 is the roof. The stripe is
    // centred 80 below the roof, under the first row of windows, which ends at 61.
    ui::image(body, "Stripe", centered({0, -h / 2 + 80}, {w, 14}), Color::rgb(livery_of(look).trim),
              "stripe");
    const int decks = look.double_deck ? 2 : 1;
    // Each window takes 80 pixels, and 120 are kept back for the margins and the door. Rounding
    // down gives 4 windows for a length of 440 or 500 and 5 for 540.
    const int windows = static_cast<int>((w - 120) / 80);
    for (int d = 0; d < decks; ++d) {
        for (int i = 0; i < windows; ++i) {
            // At length 440 the centres are -146, -66, 14 and 94; the last window ends at 125 and
            // the door starts at 146.
            const float x = -w / 2 + 40 + 80.0f * static_cast<float>(i) + 34;
            // Row 0 is the upper one. A second row stands 84 lower, 99 to 145 below the roof,
            // which leaves the stripe's 73 to 87 free.
            const float y = -h / 2 + 38 + 84.0f * static_cast<float>(d);
            ui::image(body, "Window " + std::to_string(d) + "-" + std::to_string(i),
                      centered({x, y}, {62, 46}), kWindow, "window");
        }
    }
    ui::image(body, "Door", centered({w / 2 - 48, h / 2 - 60}, {52, h > 160 ? 100.0f : 96.0f}),
              Color::rgb(0x2C3E50), "door");
    ui::image(body, "Lamp", centered({w / 2 - 8, h / 2 - 22}, {14, 18}), Color::rgb(0xFFF3B0),
              "lamp");
    for (int side = -1; side <= 1; side += 2) {
        // Wheels belong to the group, not the body, so 82 is the same height for both kinds of
        // bus. About half of each wheel reaches below the body, down to 115.
        auto& tyre = ui::image(bus, side < 0 ? "Wheel rear" : "Wheel front",
                               centered({static_cast<float>(side) * (w / 2 - 90), 82}, {66, 66}),
                               kTyre, "wheel");
        ui::image(tyre, "Hub", centered({0, 0}, {26, 26}), Color::rgb(0xA7B1BE), "hub");
    }
    return bus;
}

// The bars are the fleet's own (speed, seats, grip), so the garage shows how each bus drives.
SceneObject& stats_picture(SceneObject& parent, const std::string& name, const BusLook& look,
                           const std::array<int, 3>& bars) {
    auto& stats = box(parent, name, centered({0, 0}, {340, 270}));
    ui::text(stats, "Name", look.name, anchored({0.5f, 0}, {0, 38}, {330, 44}), 30,
             Color::rgb(livery_of(look).body))
        .get<engine::Text>()
        ->bold = true;
    const std::array<const char*, 3> rows = {"SPEED", "SEATS", "GRIP"};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const float y = 100.0f + 54.0f * static_cast<float>(r);
        auto& label =
            ui::text(stats, rows[r], rows[r], anchored({0, 0}, {80, y}, {120, 40}), 22, kSoftText);
        label.get<engine::Text>()->align = engine::TextAlign::Left;
        for (int pip = 0; pip < 5; ++pip) {
            // A bar of 3 lights pips 0 to 2. A value of 0 lights none, and anything above 5 looks
            // the same as 5.
            const bool filled = pip < bars[r];
            ui::image(stats, std::string(rows[r]) + " " + std::to_string(pip),
                      anchored({0, 0}, {170.0f + 34.0f * static_cast<float>(pip), y}, {26, 22}),
                      filled ? kYellow : Color::rgb(0x2A3B55), "pip");
        }
    }
    return stats;
}

// The child names given here are looked up again at the end of build_garage to wire
// GarageFeedback, so a renamed child has to change in both places. The panel is a child of the
// garage canvas and starts hidden.
void build_out_of_cash_panel(SceneObject& garage, MainMeny& m, Ops on) {
    auto& panel = ui::fill(garage, "outofCashPanel", kDim);
    panel.set_active(false);
    m.outofCashPanel = panel;
    auto& b = box(panel, "Box", centered({0, 0}, {620, 340}));
    ui::text(b, "Title", kShortOfCoinsTitle, anchored({0.5f, 0}, {0, 56}, {560, 60}), 40, kYellow)
        .get<engine::Text>()
        ->bold = true;
    ui::text(b, "Message", "Finish missions, collect coins on the road,",
             centered({0, -40}, {560, 34}), 24, kSoftText);
    ui::text(b, "Message 2", "or watch a video for 500 coins.", centered({0, -6}, {560, 34}), 24,
             kSoftText);
    ui::text(b, "Balance", "", centered({0, 34}, {560, 34}), 24, kYellow);
    auto& video =
        ui::button(b, "watch_Video_coins", "WATCH VIDEO  +500", centered({-130, 100}, {300, 72}),
                   "watch_Video_coins", on(&MainMeny::watch_Video_coins), kTeal);
    set_label(video, kWhite, 24);
    // The button handlers run after this function has returned, so they hold Refs by value and
    // test them at each press.
    engine::Ref<SceneObject> self = panel;
    // Once videos have brought the coins, the panel offers the purchase itself.
    engine::Ref<MainMeny> menu = m;
    // BuyNow has the same place and size as the video button. While the panel is open,
    // GarageFeedback shows one or the other, depending on whether the coins suffice; this one
    // starts hidden so the two do not overlap before that.
    auto& buy = ui::button(
        b, "BuyNow", "BUY NOW", centered({-130, 100}, {300, 72}), "buy_from_outofCashPanel",
        [self, menu] {
            // Closed before the purchase runs, so if that call opens the panel again it stays
            // open.
            if (self) self->set_active(false);
            if (menu) menu->PurchasePlane();
        },
        kGreen);
    set_label(buy, kWhite, 28);
    buy.set_active(false);
    auto& close = ui::button(
        b, "CloseButton", "CLOSE", centered({165, 100}, {220, 72}), "close_outofCashPanel",
        [self] {
            if (self) self->set_active(false);
        },
        kSlate);
    set_label(close, kWhite, 24);
}

void build_garage(engine::Scene& s, MainMeny& m, Ops on) {
    auto& p = panel_canvas(s, "busPanel", 10, false);
    m.busPanel = p;
    header(p, "GARAGE");
    auto& back = ui::button(p, "BackButton", "BACK", anchored({0, 0}, {100, 58}, {160, 60}),
                            "TruckBack", on(&MainMeny::TruckBack), kSlate);
    set_label(back, kWhite, 24);

    // The purse covers 275 to 25 pixels from the right edge. The gain note further down ends 280
    // from that edge, so widening the purse to the left means moving the note.
    auto& purse = box(p, "Purse", anchored({1, 0}, {-150, 58}, {250, 60}));
    auto& coin = ui::image(purse, "Coin", anchored({0, 0.5f}, {34, 0}, {34, 34}), kYellow, "coin");
    coin.get<engine::Image>()->picture.glyph = "$";
    auto& cash =
        ui::text(purse, "cashText", "0", anchored({1, 0.5f}, {-100, 0}, {170, 44}), 30, kWhite);
    cash.get<engine::Text>()->align = engine::TextAlign::Right;
    m.cashText = cash.get<engine::Text>();

    // Everything stands above the notices, which come up over the banner along the bottom (see
    // desktop::notice_box): the bus on its stage, its name and price on the left, its bars and
    // the buttons on the right.
    auto& stage = ui::image(p, "Stage", centered({-190, -95}, {600, 300}), kBackdropBand, "stage");
    stage.get<engine::Image>()->raycast_target = false;
    // The floor's top is at y = 21 on the panel, and a bus wheel reaches down to 20: the group's
    // centre at -95 plus 115. Moving the stage or the bus group alone would part them.
    ui::image(stage, "Floor", anchored({0.5f, 1}, {0, -26}, {570, 16}), kRoad, "floor");

    auto& buses = ui::group(p, "Buses", centered({-190, -95}, {560, 260}));
    auto& plates = ui::group(p, "selectedImages", centered({-190, 93}, {460, 60}));
    // Below the video notice under the header (see video_notice).
    auto& stats = ui::group(p, "busStatsImage", centered({400, -83}, {340, 270}));
    // Every bus gets a picture, a plate and a stat sheet, each on the one spot its kind shares,
    // and none of them is hidden here.
    for (int k = 0; k < kBusCount; ++k) {
        const BusLook& look = kBuses[static_cast<std::size_t>(k)];
        const std::string n = std::to_string(k);
        auto& bus = bus_picture(buses, "Bus " + n, look);
        auto& plate = ui::image(plates, "Selected " + n, centered({0, 0}, {460, 60}),
                                Color::rgb(livery_of(look).body), "selected");
        ui::text(plate, "Name", look.name, centered({-40, 0}, {360, 44}), 30, kInk)
            .get<engine::Text>()
            ->bold = true;
        ui::text(plate, "Count", std::to_string(k + 1) + " / " + std::to_string(kBusCount),
                 anchored({1, 0.5f}, {-50, 0}, {90, 40}), 24, kInk);
        auto& sheet =
            stats_picture(stats, "Stats " + n, look, bus_fleet()[static_cast<std::size_t>(k)].bars);
        // Appended in one pass so that position k means the same bus in these three lists, as it
        // does in busPrice and busLock.
        m.Buses.push_back(bus);
        m.selectedImages.push_back(plate);
        m.busStatsImage.push_back(sheet);
    }
    m.busPrice.assign(kBusPrices.begin(), kBusPrices.end());
    // True means owned here, whatever the name suggests: GarageFeedback reads the entry as
    // ownership. There is one entry per bus, in kBuses order.
    m.busLock = {true, false, false, false};

    auto& prev = ui::button(p, "PrevButton", "<", centered({-540, -95}, {70, 130}), "Prev",
                            on(&MainMeny::Prev), kSlate);
    set_label(prev, kWhite, 54);
    auto& next = ui::button(p, "NextButton", ">", centered({160, -95}, {70, 130}), "Next",
                            on(&MainMeny::Next), kSlate);
    set_label(next, kWhite, 54);

    auto& price_row = ui::group(p, "PriceRow", centered({-190, 161}, {460, 60}));
    ui::text(price_row, "PriceLabel", "PRICE", anchored({0, 0.5f}, {80, 0}, {140, 44}), 28,
             kSoftText);
    auto& price_coin =
        ui::image(price_row, "Coin", anchored({0.5f, 0.5f}, {-40, 0}, {34, 34}), kYellow, "coin");
    price_coin.get<engine::Image>()->picture.glyph = "$";
    auto& price = ui::text(price_row, "priceText", "0", anchored({0.5f, 0.5f}, {70, 0}, {180, 44}),
                           34, kYellow);
    price.get<engine::Text>()->bold = true;
    price.get<engine::Text>()->align = engine::TextAlign::Left;
    m.priceText = price.get<engine::Text>();
    // Where the price stands, an owned bus says so instead.
    auto& status = ui::text(p, "busStatus", "OWNED", centered({-190, 161}, {460, 60}), 34, kGreen);
    status.get<engine::Text>()->bold = true;
    status.set_active(false);
    // Beside the purse it adds to.
    auto& gain =
        ui::text(p, "cashGain", "+500", anchored({1, 0}, {-380, 58}, {200, 40}), 30, kYellow);
    gain.get<engine::Text>()->bold = true;
    gain.set_active(false);
    // Wide enough for the longest name's note on one line.
    auto& bought = ui::image(p, "boughtNote", centered({-190, -210}, {560, 56}), kGreen, "note");
    bought.get<engine::Image>()->raycast_target = false;
    // The child must be called "Text": the note itself is an image, and GarageFeedback::say looks
    // for a child of that name when the object has no text of its own.
    ui::text(bought, "Text", "", centered({0, 0}, {540, 44}), 28, kWhite)
        .get<engine::Text>()
        ->bold = true;
    bought.set_active(false);

    auto& buy = ui::button(p, "btnPurchase", "BUY", centered({400, 96}, {340, 72}), "PurchasePlane",
                           on(&MainMeny::PurchasePlane), kGreen);
    set_label(buy, kWhite, 38);
    auto& choose = ui::button(p, "btnSelect", "SELECT", centered({400, 96}, {340, 72}),
                              "SelectTruck", on(&MainMeny::SelectTruck), kOrange);
    set_label(choose, kWhite, 38);
    // BUY and SELECT share one place, so only one of them should be active; the garage starts with
    // BUY showing.
    choose.set_active(false);
    m.btnPurchase = buy;
    m.btnSelect = choose;

    // The right-hand column is tight: the stats end at 52, BUY spans 60 to 132 and this button 140
    // to 196, with 8 pixels between neighbours.
    auto& video =
        ui::button(p, "watch_Video_coins", "WATCH VIDEO  +500", centered({400, 168}, {340, 56}),
                   "watch_Video_coins", on(&MainMeny::watch_Video_coins), kTeal);
    set_label(video, kWhite, 24);

    build_out_of_cash_panel(p, m, on);

    // This goes on an object of its own in the scene, not under the garage panel, so switching
    // that panel off does not switch off this object.
    auto& feedback = s.create("GarageFeedback").add<content::GarageFeedback>();
    feedback.menu = m;
    for (const BusLook& look : kBuses) feedback.bus_names.emplace_back(look.name);
    feedback.price_row = price_row;
    feedback.status = status;
    feedback.gain = gain;
    feedback.bought = bought;
    // build_out_of_cash_panel has to have run by now, as it is what sets m.outofCashPanel.
    auto& cash_panel = *m.outofCashPanel;
    auto& cash_box = *cash_panel.find_child("Box");
    feedback.cash_title = cash_box.find_child("Title")->get<engine::Text>();
    // These two lines are hidden once the coins suffice, and the balance line moves to their
    // average height: offsets of -40 and -6 give -23, up from its own 34.
    feedback.earn_advice = {cash_box.find_child("Message"), cash_box.find_child("Message 2")};
    feedback.short_by = cash_panel.find_child("Box")->find_child("Balance")->get<engine::Text>();
    feedback.buy_now = cash_panel.find_child("Box")->find_child("BuyNow");
    feedback.coins_offer = cash_panel.find_child("Box")->find_child("watch_Video_coins");
}

// ---- Mode choice
// -----------------------------------------------------------------------------

// The mode icons, drawn from plain shapes inside a 120 x 120 box.
enum class ModeIcon { SchoolBus, ParkingSign, Road };

// Parts are laid from back to front, so their order matters: the stripe, windows and door are
// meant to lie over the body made before them.
void draw_mode_icon(SceneObject& icon, ModeIcon kind) {
    auto part = [&](const std::string& name, Vec2 at, Vec2 size, Color c) -> SceneObject& {
        auto& o = ui::image(icon, name, centered(at, size), c, "icon part");
        o.get<engine::Image>()->raycast_target = false;
        return o;
    };
    switch (kind) {
        case ModeIcon::SchoolBus: {
            part("Body", {0, -4}, {116, 60}, kYellow);
            part("Stripe", {0, 10}, {116, 6}, kInk);
            for (int i = 0; i < 4; ++i)
                part("Window " + std::to_string(i), {-42.0f + 24.0f * static_cast<float>(i), -16},
                     {18, 16}, kWindow);
            part("Door", {46, -6}, {14, 32}, Color::rgb(0x2C3E50));
            part("Wheel rear", {-32, 30}, {24, 24}, kTyre);
            part("Wheel front", {32, 30}, {24, 24}, kTyre);
            break;
        }
        case ModeIcon::ParkingSign: {
            part("Post", {0, 40}, {10, 44}, Color::rgb(0xA7B1BE));
            // The white square is 84 wide and the blue plate 74, so a rim of 5 pixels shows all
            // round.
            part("Edge", {0, -12}, {84, 84}, kWhite);
            part("Plate", {0, -12}, {74, 74}, Color::rgb(0x1F5FBF));
            auto& letter = ui::text(icon, "Letter", "P", centered({0, -12}, {74, 74}), 60, kWhite);
            letter.get<engine::Text>()->bold = true;
            break;
        }
        case ModeIcon::Road: {
            part("Verge", {0, 0}, {116, 116}, Color::rgb(0x2E7D46));
            part("Asphalt", {0, 0}, {64, 116}, kRoad);
            for (int i = 0; i < 3; ++i)
                part("Lane " + std::to_string(i), {0, -40.0f + 40.0f * static_cast<float>(i)},
                     {8, 22}, kLaneMark);
            part("Edge left", {-29, 0}, {4, 116}, kWhite);
            part("Edge right", {29, 0}, {4, 116}, kWhite);
            break;
        }
    }
}

SceneObject& mode_card(SceneObject& parent, const std::string& name, float x, const char* title,
                       const char* line1, const char* line2, ModeIcon icon_kind, Color color,
                       const std::string& op, std::function<void()> call) {
    // The button's own label is left empty because the card's title and two lines are separate
    // texts. call is taken by value and moved on.
    auto& card =
        ui::button(parent, name, "", centered({x, -30}, {340, 360}), op, std::move(call), color);
    auto& icon = ui::group(card, "Icon", centered({0, -80}, {120, 120}));
    draw_mode_icon(icon, icon_kind);
    ui::text(card, "Title", title, centered({0, 40}, {320, 56}), 40, kWhite)
        .get<engine::Text>()
        ->bold = true;
    ui::text(card, "Line 1", line1, centered({0, 100}, {320, 30}), 20, kWhite);
    ui::text(card, "Line 2", line2, centered({0, 128}, {320, 30}), 20, kWhite);
    return card;
}

void build_mode_panel(engine::Scene& s, MainMeny& m, Ops on) {
    auto& p = panel_canvas(s, "Modepanel", 10, false);
    m.Modepanel = p;
    header(p, "SELECT MODE");
    engine::Ref<SceneObject> mode = p;
    // Copied now, so build_garage must already have set m.busPanel; otherwise the back button
    // would close this panel and open nothing.
    engine::Ref<SceneObject> garage = m.busPanel;
    auto& back = ui::button(
        p, "BackButton", "BACK", anchored({0, 0}, {100, 58}, {160, 60}), "ModeBack",
        [mode, garage] {
            if (mode) mode->set_active(false);
            if (garage) garage->set_active(true);
        },
        kSlate);
    set_label(back, kWhite, 24);

    mode_card(p, "CareerButton", -400, "CAREER", "School runs: pick children up",
              "and drop them off in time.", ModeIcon::SchoolBus, Color::rgb(0xD89B00),
              "Pick_And_Drop_Selection", on(&MainMeny::Pick_And_Drop_Selection));
    mode_card(p, "ParkingButton", 0, "PARKING", "Bring the bus into its spot",
              "with fewer than eight hits.", ModeIcon::ParkingSign, kTeal, "Parking_Selection",
              on(&MainMeny::Parking_Selection));
    mode_card(p, "FreeModeButton", 400, "FREE DRIVE", "Roam the city", "for 300 seconds.",
              ModeIcon::Road, Color::rgb(0x2E9E5B), "Free_Mode_Selection",
              on(&MainMeny::Free_Mode_Selection));

    // The free-mode video prompt: a cover over the free-drive card, taken away by its video.
    // The card's icon and title show through the shade; the offer stands on a plate of its own
    // over the card's lower lines, clear of the icon.
    auto& prompt = ui::group(p, "Freemodewatchvideo2", centered({400, -30}, {340, 360}));
    // The prompt has the same place and size as the free-drive card and is created after it, so
    // the shade falls exactly on the card; if one moves, the other must follow.
    ui::fill(prompt, "Shade", kLock);
    // The plate takes the lowest 116 of the card's 360 pixels, from 64 to 180 below its centre,
    // where the card's two lines are centred at 100 and 128.
    auto& plate = ui::image(prompt, "Plate", anchored({0.5f, 1}, {0, -58}, {340, 116}),
                            Color::rgb(0x0B1220), "plate");
    plate.get<engine::Image>()->raycast_target = false;
    ui::text(plate, "Message", "Watch a video to unlock Free Drive", centered({0, -28}, {320, 52}),
             19, kWhite)
        .get<engine::Text>()
        ->bold = true;
    auto& watch = ui::button(plate, "watch_Video", "WATCH VIDEO", centered({0, 26}, {240, 52}),
                             "watch_Video", on(&MainMeny::watch_Video), kTeal);
    set_label(watch, kWhite, 22);
    m.Freemodewatchvideo2 = prompt;
    // The guard sits on its own object, outside the prompt it hides. It does not bring the prompt
    // back once a video is available again.
    auto& guard = s.create("VideoPromptGuard").add<content::VideoPromptGuard>();
    guard.prompt = prompt;
}

// ---- Level lists
// -----------------------------------------------------------------------------

// A level button: child 0 its number, child 1 its lock mark. Locked until the
// list is built.
SceneObject& level_button(SceneObject& parent, int index, Vec2 at, const std::string& op,
                          engine::Callback<> call, const engine::Picture& look) {
    // index counts from 0 in the object name and the callback, while the label counts from 1:
    // index 4 is "Level 4" and reads "5".
    auto& b = ui::button(parent, "Level " + std::to_string(index), std::to_string(index + 1),
                         centered(at, {150, 94}), op, index, std::move(call));
    use_picture(b, look);
    set_label(b, kWhite, 40);
    // The lock mark has to stay child 1, so nothing may be added to the button ahead of it.
    auto& lock = ui::image(b, "lock", centered({0, 0}, {150, 94}), kLock, "lock");
    ui::text(lock, "Text", "LOCKED", anchored({0.5f, 1}, {0, -16}, {150, 24}), 16, kSoftText);
    // The best win's stars, under the number (LevelStarsShown fills them in).
    auto& stars = ui::text(b, "Stars", "", anchored({0.5f, 1}, {0, -18}, {140, 28}), 26, kWhite);
    stars.set_active(false);
    b.get<engine::Button>()->clickable = false;
    return b;
}

void build_career_panel(engine::Scene& s, MainMeny& m, Ops on, const engine::Picture& look) {
    auto& p = panel_canvas(s, "LevelPanel", 12, false);
    m.LevelPanel = p;
    header(p, "CAREER  ·  SCHOOL RUNS");
    auto& back = ui::button(p, "BackButton", "BACK", anchored({0, 0}, {100, 58}, {160, 60}),
                            "LevelBack", on(&MainMeny::LevelBack), kSlate);
    set_label(back, kWhite, 24);
    for (int i = 0; i < kCareerLevels; ++i) {
        // Columns run from -520 to 160 and rows from -170 to 166: i = 7 is column 2, row 1, at
        // (-180, -58). The tiles end at 235, leaving the right side for the bus choice, which
        // begins at 300.
        const float x = -520.0f + 170.0f * static_cast<float>(i % 5);
        const float y = -170.0f + 112.0f * static_cast<float>(i / 5);
        // The list position has to equal the bound index i, so buttons are appended in level order
        // with none skipped.
        m.LevelButtons.push_back(
            level_button(p, i, {x, y}, "Select_Level", on(&MainMeny::Select_Level, i), look));
    }
    p.add<LevelStarsShown>().buttons = m.LevelButtons;

    // The bus for the run, changed here without going back to the garage
    // (`LoadLevel`).
    auto& choice = box(p, "BusChoice", centered({455, 0}, {310, 470}));
    ui::text(choice, "Title", "YOUR BUS", anchored({0.5f, 0}, {0, 40}, {280, 44}), 28, kYellow);
    for (int k = 0; k < kBusCount; ++k) {
        const BusLook& look_k = kBuses[static_cast<std::size_t>(k)];
        // Chips are 96 apart from y = 115, so the fourth is centred at 403 and ends at 443 in a
        // box 470 tall; a fifth would not fit.
        auto& chip =
            ui::button(choice, "LoadLevel " + std::to_string(k), "",
                       anchored({0.5f, 0}, {0, 115.0f + 96.0f * static_cast<float>(k)}, {270, 80}),
                       "LoadLevel", k, on(&MainMeny::LoadLevel, k));
        use_picture(chip, m.unselect);
        ui::image(chip, "Swatch", anchored({0, 0.5f}, {34, 0}, {40, 56}),
                  Color::rgb(livery_of(look_k).body), "swatch");
        ui::image(chip, "lock", centered({0, 0}, {270, 80}), kLock, "lock");
        auto& name = ui::text(chip, "Text", look_k.name, anchored({0, 0.5f}, {162, 0}, {212, 40}),
                              20, kWhite);
        name.get<engine::Text>()->bold = true;
        m.LoadLevelButtons.push_back(chip);
    }
}

void build_parking_panel(engine::Scene& s, MainMeny& m, Ops on, const engine::Picture& look) {
    auto& p = panel_canvas(s, "ParkingLevelPanel", 12, false);
    m.ParkingLevelPanel = p;
    header(p, "PARKING");
    engine::Ref<SceneObject> list = p;
    // m.Modepanel is copied here, so build_mode_panel must come first. This back button swaps the
    // two panels itself, whereas the one on the career list calls MainMeny::LevelBack.
    engine::Ref<SceneObject> mode = m.Modepanel;
    auto& back = ui::button(
        p, "BackButton", "BACK", anchored({0, 0}, {100, 58}, {160, 60}), "ParkingBack",
        [list, mode] {
            if (list) list->set_active(false);
            if (mode) mode->set_active(true);
        },
        kSlate);
    set_label(back, kWhite, 24);
    for (int i = 0; i < kParkingLevels; ++i) {
        // Three rows of five: columns run from -360 to 360, centred on the panel, and rows stand
        // at -120, 4 and 128, with 30 pixels between tiles both ways.
        const float x = -360.0f + 180.0f * static_cast<float>(i % 5);
        const float y = -120.0f + 124.0f * static_cast<float>(i / 5);
        m.PLevelButtons.push_back(level_button(p, i, {x, y}, "Select_parking_Level",
                                               on(&MainMeny::Select_parking_Level, i), look));
    }
    auto& stars = p.add<LevelStarsShown>();
    stars.parking = true;
    stars.buttons = m.PLevelButtons;
}

void build_loading_panel(engine::Scene& s, MainMeny& m) {
    auto& p = panel_canvas(s, "loadingPanel", 30, false);
    m.loadingPanel = p;
    ui::fill(p, "Background", kBackdrop);
    ui::text(p, "Title", "LOADING", centered({0, -40}, {600, 80}), 56, kYellow)
        .get<engine::Text>()
        ->bold = true;
    loading_spinner(p);
    auto& tip =
        ui::text(p, "Tip", LoadingTip::kParking, centered({0, 230}, {900, 40}), 24, kSoftText);
    // The parking words set above are only the first text: LoadingTip::update replaces them when
    // another mode is chosen.
    p.add<LoadingTip>().tip = tip.get<engine::Text>();
}

// ---- Settings and quitting
// -------------------------------------------------------------------

SceneObject& settings_row(SceneObject& parent, const char* name, const char* label, float y) {
    auto& row = ui::group(parent, name, centered({0, y}, {700, 80}));
    auto& t =
        ui::text(row, "Label", label, anchored({0, 0.5f}, {120, 0}, {200, 44}), 28, kSoftText);
    t.get<engine::Text>()->align = engine::TextAlign::Left;
    return row;
}

// arg goes to the button as data and is also bound inside call, so callers must give the same
// number twice. The look is set through use_picture, so swapping the picture later changes the
// colour.
SceneObject& choice(SceneObject& row, const std::string& name, const char* label, float x,
                    float width, const std::string& op, int arg, engine::Callback<> call,
                    const engine::Picture& look) {
    auto& b = ui::button(row, name, label, anchored({0, 0.5f}, {x, 0}, {width, 60}), op, arg,
                         std::move(call));
    use_picture(b, look);
    set_label(b, kWhite, 22);
    return b;
}

SceneObject& toggle(SceneObject& row, const std::string& name, const char* label, Color color,
                    const std::string& op, engine::Callback<> call) {
    // The position is fixed, so the two toggles of a row lie on the same spot and only one should
    // be active at a time. Neither is hidden here.
    auto& b = ui::button(row, name, label, anchored({0, 0.5f}, {390, 0}, {180, 60}), op,
                         std::move(call), color);
    set_label(b, kWhite, 24);
    return b;
}

void build_settings_panel(engine::Scene& s, MainMeny& m, Ops on) {
    auto& p = panel_canvas(s, "settingPanel", 20, false);
    m.settingPanel = p;
    ui::fill(p, "Dim", kDim);
    auto& b = box(p, "Box", centered({0, -10}, {780, 540}));
    ui::text(b, "Title", "SETTINGS", anchored({0.5f, 0}, {0, 52}, {500, 60}), 44, kYellow)
        .get<engine::Text>()
        ->bold = true;
    auto& close = ui::button(b, "CloseButton", "X", anchored({1, 0}, {-50, 50}, {60, 60}),
                             "SettingsCLosed", on(&MainMeny::SettingsCLosed), kRed);
    set_label(close, kWhite, 30);

    // Each pair shows the button that changes the state: "ON" turns it off, "OFF"
    // on.
    auto& sound = settings_row(b, "Sound", "SOUND", -130);
    m.soundOFfbtn = toggle(sound, "soundOFfbtn", "ON", kGreen, "SoundOff", on(&MainMeny::SoundOff));
    m.soundOnbtn = toggle(sound, "soundOnbtn", "OFF", kSlate, "SoundOn", on(&MainMeny::SoundOn));
    auto& music = settings_row(b, "Music", "MUSIC", -40);
    m.musicOffbtn = toggle(music, "musicOffbtn", "ON", kGreen, "musicoff", on(&MainMeny::musicoff));
    m.musicOnbtn = toggle(music, "musicOnbtn", "OFF", kSlate, "musicOn", on(&MainMeny::musicOn));

    auto& controls = settings_row(b, "Controls", "CONTROLS", 60);
    // The Image is kept, not the button object, because the Image holds the picture that choice()
    // has set to the unselected look.
    m.steeringcontrol = choice(controls, "steeringcontrol", "STEERING", 380, 200, "select_control",
                               0, on(&MainMeny::select_control, 0), m.unselect)
                            .get<engine::Image>();
    m.buttoncontrol = choice(controls, "buttoncontrol", "BUTTONS", 600, 200, "select_control", 1,
                             on(&MainMeny::select_control, 1), m.unselect)
                          .get<engine::Image>();

    auto& quality = settings_row(b, "Quality", "QUALITY", 160);
    // The argument is not the position in the row: LOW, MEDIUM and HIGH pass 0, 2 and 4.
    m.lowquality = choice(quality, "lowquality", "LOW", 340, 140, "Select_Quality", 0,
                          on(&MainMeny::Select_Quality, 0), m.unselect)
                       .get<engine::Image>();
    m.medquality = choice(quality, "medquality", "MEDIUM", 490, 140, "Select_Quality", 2,
                          on(&MainMeny::Select_Quality, 2), m.unselect)
                       .get<engine::Image>();
    m.highquality = choice(quality, "highquality", "HIGH", 640, 140, "Select_Quality", 4,
                           on(&MainMeny::Select_Quality, 4), m.unselect)
                        .get<engine::Image>();
}

void build_quit_panel(engine::Scene& s, MainMeny& m, Ops on) {
    auto& p = panel_canvas(s, "quitPanel", 21, false);
    m.quitPanel = p;
    ui::fill(p, "Dim", kDim);
    auto& b = box(p, "Box", centered({0, -10}, {600, 300}));
    ui::text(b, "Title", "LEAVE ZEPHYRAN?", anchored({0.5f, 0}, {0, 70}, {540, 60}), 40, kYellow)
        .get<engine::Text>()
        ->bold = true;
    ui::text(b, "Message", "Your progress is saved.", centered({0, -20}, {540, 36}), 24, kSoftText);
    auto& yes = ui::button(b, "YesButton", "QUIT", centered({-130, 80}, {220, 76}), "QuitYes",
                           on(&MainMeny::QuitYes), kRed);
    set_label(yes, kWhite, 30);
    auto& no = ui::button(b, "NoButton", "STAY", centered({130, 80}, {220, 76}), "QuitNo",
                          on(&MainMeny::QuitNo), kGreen);
    set_label(no, kWhite, 30);
}

// ---- Music
// -----------------------------------------------------------------------------------

void build_music(engine::Scene& s, MainMeny& m) {
    auto& music = s.create("MenuMusic");
    auto& switcher = music.add<audiomanagermain>();
    auto& intro = s.create("mainmenumusic1", &music);
    auto& intro_source = intro.add<engine::AudioSource>();
    intro_source.clip = "menu_intro";
    intro_source.play_on_awake = true;
    auto& loop = s.create("mainmenumusic2", &music);
    auto& loop_source = loop.add<engine::AudioSource>();
    loop_source.clip = "menu_loop";
    loop_source.loop = true;
    loop_source.play_on_awake = true;
    // play_on_awake is set on both sources, so the loop's object is kept inactive to let the intro
    // be the one that sounds first.
    loop.set_active(false);
    switcher.start_object = intro;
    switcher.loop = loop;
    // The controller gets the sources while the switcher gets the objects that carry them; both
    // pairs must refer to the same two.
    m.mainmenumusic1 = intro_source;
    m.mainmenumusic2 = loop_source;
}

}  // namespace

void build_menu_scene(engine::Scene& s) {
    add_main_camera(s);
    build_backdrop(s);

    auto& controller = s.create("MainMeny");
    auto& m = controller.add<MainMeny>();
    // Set before the builders run, because the bus chips and the settings choices are given the
    // unselect picture as they are made.
    m.select = flat_picture("select", kGreen);
    m.unselect = flat_picture("unselect", kSlate);
    // The next level to play: a bright tile under its white number, nothing drawn on it.
    m.Selectedlevel = flat_picture("Selectedlevel", kGreen);
    const engine::Picture level_look = flat_picture("level", kOrange);
    const Ops on{&m};

    build_main_panel(s, m, on);
    build_garage(s, m, on);
    build_mode_panel(s, m, on);
    build_career_panel(s, m, on, level_look);
    build_parking_panel(s, m, on, level_look);
    build_loading_panel(s, m);
    build_settings_panel(s, m, on);
    build_quit_panel(s, m, on);
    // Over every panel (the garage and its out-of-coins panel both offer a video), under the
    // header's row.
    auto& notices = ui::canvas(s, "NoticeCanvas", 25);
    // The notice spans 90 to 138 pixels from the top, and the back buttons in the header row end
    // at 88, so it stays clear of them by 2.
    m.VideoNotice = video_notice(notices, anchored({0.5f, 0}, {0, 114}, {620, 48}), 26);
    build_music(s, m);
    fade_overlay(s, 1, "Tip: coins from missions and from the road buy new buses.");
}

}  // namespace content
