#include <string_view>

#include "content/common.h"
#include "content/gameplay/mission_stars_watch.h"
#include "content/gameplay/result_words.h"
#include "content/gameplay/stage.h"
#include "content/ui_build.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "shell/MainMeny.h"
#include "shell/bus_lock_record.h"

namespace content::gameplay {

namespace {

using engine::Color;
using engine::SceneObject;
using ui::anchored;
using ui::centered;

const Color kPanel = Color::rgb(0x14233A, 0.96f);
const Color kEdge = Color::rgb(0x22385A);
const Color kDim = {0, 0, 0, 0.6f};
const Color kYellow = Color::rgb(0xF5B700);
const Color kGreen = Color::rgb(0x3BB273);
const Color kRed = Color::rgb(0xD9483B);
const Color kOrange = Color::rgb(0xF08A24);
const Color kSlate = Color::rgb(0x4A5A72);
const Color kTeal = Color::rgb(0x17A398);
const Color kWhite = Color::rgb(0xFFFFFF);

// Each panel is a canvas of its own (a root object), hidden until the mission shows it.
SceneObject& panel(engine::Scene& s, const std::string& name, int sort_order, bool dim = true) {
    auto& c = ui::canvas(s, name, sort_order);
    c.set_active(false);
    if (dim) ui::fill(c, "Dim", kDim);
    return c;
}

SceneObject& card(SceneObject& parent, ui::Placement p) {
    auto& edge = ui::image(parent, "Card", p, kEdge, "panel");
    ui::fill(edge, "Body", kPanel).get<engine::UiRect>()->inset = 4;
    return edge;
}

engine::Text& text_of(SceneObject& o) {
    return *o.get<engine::Text>();
}

void title(SceneObject& parent, const std::string& words, Color color, float y = -120) {
    ui::text(parent, "Title", words, centered({0, y}, {640, 70}), 50, color)
        .get<engine::Text>()
        ->bold = true;
}

// The coming-soon note stands over the result of the last level of a mode, where there is no
// next level to offer: while it shows, the next button stays hidden.
class NoNextLevel : public engine::Component {
  public:
    engine::Ref<SceneObject> next_button;

  protected:
    void on_enable() override { update(); }
    void update() override {
        if (next_button && next_button->active_self()) next_button->set_active(false);
    }
};

bool tagged_below(const SceneObject& o, std::string_view tag) {
    if (o.tag == tag) return true;
    for (const SceneObject* c : o.children())
        if (tagged_below(*c, tag)) return true;
    return false;
}

// The failure panel says why the mission failed, from the message that announced it.
class FailureWords : public engine::Component {
  public:
    engine::Ref<GameManager> gm;
    engine::Ref<engine::Text> reason;

  protected:
    void on_enable() override {
        if (!gm || !reason) return;
        const MyLevels* record = nullptr;
        if (!MainMeny::Parking && MainMeny::career && gm->currentLevel >= 0 &&
            static_cast<std::size_t>(gm->currentLevel) < gm->myLevels.size())
            record = &gm->myLevels[static_cast<std::size_t>(gm->currentLevel)];
        // A level with a fire to reach fails on time as the fire burning on.
        const bool fire = record && record->Level && tagged_below(*record->Level, "Fire");
        reason->text = failure_reason(gm->prefailtext ? gm->prefailtext->text : std::string{}, fire,
                                      gm->totalhit);
    }
};

// The win panel shows what the mission took: the time on its clock, its knocks and the coins
// taken on the way.
class WinWords : public engine::Component {
  public:
    engine::Ref<GameManager> gm;
    engine::Ref<engine::Text> summary;

  protected:
    void on_enable() override {
        if (!gm || !summary) return;
        summary->text = mission_summary(time_limit() - gm->maxTime, gm->knocks, gm->coinsTaken);
    }

  private:
    float time_limit() const {
        const auto& records = MainMeny::Parking ? gm->PmyLevels : gm->myLevels;
        const int level = MainMeny::Parking ? gm->PcurrentLevel : gm->currentLevel;
        if (!MainMeny::Parking && !MainMeny::career) return kFreeDriveSeconds;
        if (level < 0 || static_cast<std::size_t>(level) >= records.size()) return gm->maxTime;
        return records[static_cast<std::size_t>(level)].maxTime;
    }
    static constexpr float kFreeDriveSeconds = 300;
};

// A notice about a knock carries a title and a picture of what was hit; other notices show
// their words alone, in the middle of the card.
class NoticeTitle : public engine::Component {
  public:
    engine::Ref<GameManager> gm;
    engine::Ref<engine::Text> title, words;
    engine::Ref<engine::Image> icon;

  protected:
    void update() override {
        if (!gm || !title || !words || !icon) return;
        const NoticeHeading h = notice_heading(gm->notificationAbout);
        const bool headed = *h.title != 0;
        title->text = h.title;
        icon->object().set_active(headed);
        icon->picture.name = h.picture;
        words->object().get<engine::UiRect>()->offset = {0, headed ? 22.0f : 0.0f};
        words->object().get<engine::UiRect>()->size = {760, headed ? 96.0f : 140.0f};
    }
};

void build_intro(Stage& st) {
    auto& gm = st.gm;
    // Shown from the scene's start: the intro of a career mission; in free mode it stays up with
    // its own words until the first drive starts the clock.
    // Under the clock and the way to go, above the driving controls (a free drive shows them
    // with the card): the words on the left, START beside them.
    auto& p = panel(st.scene, "startmission", 40, false);
    p.set_active(true);
    auto& c = card(p, anchored({0.5f, 0}, {0, 305}, {860, 170}));
    ui::text(c, "Heading", "MISSION", centered({-115, -58}, {600, 36}), 28, kYellow);
    gm.missionStatement =
        text_of(ui::text(c, "missionStatement",
                         "Free drive: go where you like. The clock starts when you drive off.",
                         centered({-115, 18}, {600, 112}), 26, kWhite));
    ui::button(c, "StartButton", "START", centered({320, 0}, {180, 70}), "StartGame",
               engine::bind(gm, &GameManager::StartGame), kOrange);
    // A strip under the card, shown by the start while the bus gift's free ride is on.
    auto& gift =
        ui::image(p, "giftRideNote", anchored({0.5f, 1}, {0, -300}, {760, 56}), kEdge, "panel");
    ui::fill(gift, "Body", kPanel).get<engine::UiRect>()->inset = 4;
    gm.giftRideText =
        text_of(ui::text(gift, "giftRideText", "", centered({0, 0}, {720, 44}), 24, kYellow));
    gift.set_active(false);
    gm.giftRideNote = gift;
    gm.startmission = p;
}

void build_doors(Stage& st) {
    auto& gm = st.gm;
    auto& pick = panel(st.scene, "openDoorPanel", 42, false);
    ui::button(pick, "OpenDoorButton", "OPEN DOOR", anchored({0.5f, 1}, {0, -170}, {320, 96}),
               "OpenDoorPanel", engine::bind(gm, &GameManager::OpenDoorPanel), kGreen);
    gm.openDoorPanel = pick;

    auto& drop = panel(st.scene, "dropopenDoorPanel", 42, false);
    ui::button(drop, "DropOpenDoorButton", "OPEN DOOR", anchored({0.5f, 1}, {0, -170}, {320, 96}),
               "dropOpenDoor", engine::bind(gm, &GameManager::dropOpenDoor), kGreen);
    gm.dropopenDoorPanel = drop;

    // The stop views: black bars above and below while the children walk.
    for (const char* name : {"cinematicView", "cinematicViewDrop"}) {
        auto& view = panel(st.scene, name, 12, false);
        for (float y : {45.0f, 675.0f}) {
            auto& bar = ui::image(view, y < 100 ? "TopBar" : "BottomBar",
                                  anchored({0.5f, 0}, {0, y}, {1280, 90}), {0, 0, 0, 0.9f}, "bar");
            bar.get<engine::UiRect>()->stretch_width = true;
            bar.get<engine::Image>()->raycast_target = false;
        }
        (std::string(name) == "cinematicView" ? gm.cinematicView : gm.cinematicViewDrop) = view;
    }

    // Held for the scene: the door panels a scene could close by hand.
    gm.closeDoorPanel = panel(st.scene, "closeDoorPanel", 42, false);
    gm.dropcloseDoorPanel = panel(st.scene, "dropcloseDoorPanel", 42, false);
}

void build_notification(Stage& st) {
    auto& p = panel(st.scene, "notificationPanel", 45, false);
    // Below the direction arrow and its distance, left of the minimap: a notice never hides the
    // way.
    auto& c = card(p, anchored({0.5f, 0}, {0, 300}, {820, 160}));
    c.get<engine::Image>()->raycast_target = false;
    c.find_child("Body")->get<engine::Image>()->raycast_target = false;
    auto& title = ui::text(c, "NoticeTitle", "", centered({20, -50}, {600, 40}), 28, kYellow);
    title.get<engine::Text>()->bold = true;
    auto& icon = ui::image(c, "NoticeIcon", centered({-340, -48}, {52, 52}), kWhite, "");
    icon.get<engine::Image>()->raycast_target = false;
    icon.set_active(false);
    st.gm.notificationText =
        text_of(ui::text(c, "notificationText", "", centered({0, 0}, {760, 140}), 26, kWhite));
    auto& heading = p.add<NoticeTitle>();
    heading.gm = st.gm;
    heading.title = text_of(title);
    heading.words = st.gm.notificationText;
    heading.icon = *icon.get<engine::Image>();
    st.gm.notificationPanel = p;
}

void result_buttons(Stage& st, SceneObject& c, bool next, float y = 110) {
    auto& gm = st.gm;
    ui::button(c, "HomeButton", "HOME", centered({next ? -220.0f : -120.0f, y}, {180, 70}), "Home",
               engine::bind(gm, &GameManager::Home), kSlate);
    ui::button(c, "RestartButton", "RETRY", centered({next ? 0.0f : 120.0f, y}, {180, 70}),
               "Restart", engine::bind(gm, &GameManager::Restart), kTeal);
    if (next)
        gm.Nextbutton = ui::button(c, "Nextbutton", "NEXT", centered({220, y}, {180, 70}), "Next",
                                   engine::bind(gm, &GameManager::Next), kOrange);
}

void build_outcomes(Stage& st) {
    auto& gm = st.gm;
    auto& s = st.scene;

    auto& prefail = panel(s, "prefailPanel", 50, false);
    auto& fail_card = card(prefail, centered({0, -60}, {760, 170}));
    title(fail_card, "OOPS!", kRed, -45);
    gm.prefailtext =
        text_of(ui::text(fail_card, "prefailtext", "", centered({0, 30}, {720, 100}), 30, kWhite));
    gm.prefailPanel = prefail;

    auto& failed = panel(s, "levelFailPanel", 52);
    auto& failed_card = card(failed, centered({0, 0}, {640, 380}));
    title(failed_card, "MISSION FAILED", kRed);
    auto& reason =
        ui::text(failed_card, "FailReason", "", centered({0, -45}, {580, 70}), 28, kYellow);
    // A parking mission carries no children: it fails on knocks alone.
    ui::text(failed_card, "Hint",
             MainMeny::Parking ? "Try again: gently does it, mind the cones."
                               : "Try again: the children are waiting.",
             centered({0, 25}, {580, 40}), 24, kWhite);
    result_buttons(st, failed_card, false);
    auto& why = failed.add<FailureWords>();
    why.gm = gm;
    why.reason = text_of(reason);
    gm.levelFailPanel = failed;

    auto& precomplete = panel(s, "precompletePanel", 50, false);
    auto& pre_card = card(precomplete, centered({0, -60}, {760, 170}));
    title(pre_card, "WELL DONE!", kGreen, -45);
    gm.precompletetext = text_of(
        ui::text(pre_card, "precompletetext", "", centered({0, 30}, {720, 100}), 30, kWhite));
    gm.precompletePanel = precomplete;

    auto& win = panel(s, "levelWinPanel", 52);
    // Under the title the stars the run earned, and under the summary what cost any missing one.
    auto& win_card = card(win, centered({0, 0}, {720, 480}));
    title(win_card, "MISSION COMPLETE", kGreen, -175);
    auto& stars = ui::text(win_card, "Stars", "", centered({0, -110}, {400, 66}), 60, kYellow);
    ui::text(win_card, "Reward", "+500 coins", centered({0, -48}, {580, 56}), 36, kYellow);
    auto& summary =
        ui::text(win_card, "MissionSummary", "", centered({0, 4}, {660, 44}), 26, kWhite);
    auto& missed = ui::text(win_card, "StarsMissed", "", centered({0, 78}, {660, 100}), 20,
                            Color::rgb(0xB8C4D6));
    result_buttons(st, win_card, true, 175);
    auto& words = win.add<WinWords>();
    words.gm = gm;
    words.summary = text_of(summary);
    gm.levelWinPanel = win;
    auto& watch = s.create("MissionStars").add<MissionStarsWatch>();
    watch.gm = gm;
    watch.stars = text_of(stars);
    watch.missed = text_of(missed);

    auto& soon = panel(s, "Comingsoonpanel", 60, false);
    // Above the win panel's card, clear of it.
    auto& soon_card = card(soon, anchored({0.5f, 0}, {0, 62}, {760, 100}));
    soon_card.get<engine::Image>()->raycast_target = false;
    soon_card.find_child("Body")->get<engine::Image>()->raycast_target = false;
    ui::text(soon_card, "Words", "More levels coming soon!", centered({0, 0}, {720, 80}), 40,
             kYellow);
    soon.add<NoNextLevel>().next_button = gm.Nextbutton;
    gm.Comingsoonpanel = soon;
}

void build_pause(Stage& st) {
    auto& gm = st.gm;
    auto& p = panel(st.scene, "levelPausePanel", 55);
    auto& c = card(p, centered({0, 0}, {560, 440}));
    title(c, "PAUSED", kYellow, -170);
    struct Row {
        const char* name;
        const char* label;
        const char* op;
        void (GameManager::*call)();
        Color color;
    };
    const Row rows[] = {
        {"ResumeButton", "RESUME", "ResumePress", &GameManager::ResumePress, kOrange},
        {"PauseRestartButton", "RETRY", "PauseRestart", &GameManager::PauseRestart, kTeal},
        {"PauseHomeButton", "HOME", "PauseHome", &GameManager::PauseHome, kSlate},
        {"ArrowsOffButton", "HIDE ARROW", "Levelarrows", &GameManager::Levelarrows, kSlate},
        {"DashboardButton", "SHOW DASHBOARD", "dashboardOn", &GameManager::dashboardOn, kSlate},
    };
    // The rows fill the card under its title, with an even margin below the last.
    float y = -89;
    for (const Row& r : rows) {
        ui::button(c, r.name, r.label, centered({0, y}, {420, 52}), r.op, engine::bind(gm, r.call),
                   r.color);
        y += 64;
    }
    gm.levelPausePanel = p;
}

void build_loading(Stage& st) {
    auto& p = panel(st.scene, "LoadingPanel", 90, false);
    ui::fill(p, "Cover", Color::rgb(0x0F1B2D));
    ui::text(p, "Words", "LOADING...", centered({0, 80}, {600, 60}), 40, kWhite);
    // The mark turns above the words, clear of them.
    loading_spinner(p).get<engine::UiRect>()->offset = {0, -40};
    st.gm.LoadingPanel = p;
}

// The reward offered after an errand: the bus after the one in play. While it is offered the
// game holds still, so the mission cannot end under the panel; taking it unlocks that bus in the
// garage and puts the driven bus back at the level's start. The panel says what is true: a bus
// already owned is no new bus, and past the last bus there is nothing to offer, so the panel
// then only does its second part (the bus back at the start) and goes at once.
class RewardOffer : public engine::Component {
  public:
    engine::Ref<GameManager> gm;
    engine::Ref<engine::Text> words, label;

  protected:
    void on_enable() override {
        if (!gm || !has_next_bus()) return;
        gm->time_Scale_Zero();
        const bool owned = next_bus_owned();
        if (words)
            words->text = owned ? "Your next bus is in your garage already."
                                : "A new bus is waiting in your garage.";
        if (label) label->text = owned ? "OK" : "TAKE IT";
    }
    void update() override {
        if (gm && !has_next_bus()) gm->enablebus();
    }

  private:
    bool has_next_bus() const {
        return gm->currentBus + 1 < static_cast<int>(gm->BusPlayers.size());
    }
    bool next_bus_owned() const {
        const auto record = load_bus_lock_record(engine().prefs());
        const auto next = static_cast<std::size_t>(gm->currentBus + 1);
        return record && next < record->size() && (*record)[next];
    }
};

void build_reward(Stage& st) {
    auto& gm = st.gm;
    // Under the outcome and pause panels, so that neither is ever covered by it.
    auto& p = panel(st.scene, "Takereward", 48);
    auto& c = card(p, centered({0, 0}, {640, 320}));
    title(c, "YOUR REWARD", kYellow, -100);
    auto& words = ui::text(c, "Words", "A new bus is waiting in your garage.",
                           centered({0, -10}, {580, 60}), 28, kWhite);
    engine::Ref<GameManager> g(gm);
    auto& take =
        ui::button(c, "TakeRewardButton", "TAKE IT", centered({0, 95}, {240, 70}), "unlockvehicle",
                   engine::Callback<>({&gm},
                                      [g]() {
                                          if (!g) return;
                                          g->time_Scale_one();
                                          g->unlockvehicle();
                                          g->enablebus();
                                      }),
                   kOrange);
    take.get<engine::Button>()->also_calls = {"time_Scale_one", "enablebus"};
    auto& offer = p.add<RewardOffer>();
    offer.gm = g;
    offer.words = text_of(words);
    offer.label = text_of(*take.find_child("Text"));
    gm.Takereward = p;
}

void build_held(Stage& st) {
    auto& gm = st.gm;
    auto& s = st.scene;
    gm.FillPanel = panel(s, "FillPanel", 30, false);
    gm.tutorialFingers = panel(s, "tutorialFingers", 30, false);
    gm.trafficajam = panel(s, "trafficajam", 30, false);
    gm.Dincam = s.create("Dincam");
    gm.Dincam->set_active(false);
    auto& hidden = ui::canvas(s, "gameTimeCanvas", 0);
    hidden.set_active(false);
    gm.gameTime = text_of(ui::text(hidden, "gameTime", "", centered({0, 0}, {10, 10})));
}

}  // namespace

void build_panels(Stage& st) {
    build_intro(st);
    build_doors(st);
    build_notification(st);
    build_outcomes(st);
    build_pause(st);
    build_reward(st);
    build_loading(st);
    build_held(st);
}

}  // namespace content::gameplay
