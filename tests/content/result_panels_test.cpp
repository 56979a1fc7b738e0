// The result panels of a mission say what happened: a failure why (the clock, the knocks, a mine,
// the fire not reached), a win what it took (time, knocks, coins) beside its reward; and a
// knock's notice says what was hit.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "missions/GameManager.h"
#include "missions/notices.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "support/mission_start.h"

namespace {

// Plays missions to their end and reads the words on the panels. A test starts a mission, causes
// an outcome through the game manager, lets the panel's time pass and compares the text found by
// panel and object name. Each start replaces the engine, so the manager is fetched afresh through
// its static instance instead of being kept. The members are public because the failure table's
// plain functions work on the fixture from outside it.
class ResultPanels : public ::testing::Test {
  public:
    void start(bool career, bool parking, int level) {
        game_ = testing_support::game_on_mission({career, parking, level});
        seconds(0.1);
        gm().StartGame();
        seconds(0.5);
    }
    GameManager& gm() { return *GameManager::Instance; }
    void seconds(double s) {
        // Adding 0.5 rounds to the nearest frame: 5.2 s gives 312 frames even if the product lands
        // just under 312.
        for (int f = static_cast<int>(s * 60 + 0.5); f > 0; --f) game_->frame(1.0 / 60);
    }
    std::string shown_text(const std::string& panel, const std::string& name) {
        engine::SceneObject* p = game_->scene().find(panel);
        // Missing panels and texts come back as bracketed words, so a failed comparison shows
        // which of the two was absent.
        if (!p) return "(" + panel + " not shown)";
        std::vector<engine::Text*> texts;
        p->collect_in_children(texts, false);
        for (engine::Text* t : texts)
            if (t->object().name == name) return t->text;
        return "(no " + name + " shown)";
    }

    std::unique_ptr<engine::Engine> game_;
};

// The lambdas in the table capture nothing, which lets them convert to this plain function
// pointer; whatever they need comes through the fixture argument.
struct FailureCase {
    const char* what;
    bool career, parking;
    int level;
    void (*fail)(ResultPanels&);
    const char* reason;
};

const FailureCase kFailures[] = {
    {"the clock runs out", true, false, 0,
     [](ResultPanels& t) {
         t.gm().maxTime = 1;
         t.seconds(1.5);
     },
     "Out of time: the clock ran down before the mission was done."},
    {"the fire station is not reached", true, false, 13,
     [](ResultPanels& t) {
         // The same expired clock as in the first row, but level 13 has to give its own reason.
         t.gm().maxTime = 1;
         t.seconds(1.5);
     },
     "The fire burned on: the fire station was not reached in time."},
    {"the eighth knock in parking", false, true, 0,
     [](ResultPanels& t) {
         for (int i = 0; i < 8; ++i) {
             t.gm().GameHitOver();
             // Waits longer than the half second in which contacts count as one knock; shorter
             // gaps would leave the count below eight.
             t.seconds(0.6);
         }
     },
     "Too many hits: knock number 8 ended the mission."},
    {"a land mine", true, false, 0,
     [](ResultPanels& t) { t.gm().PreFail("You ran over land mine"); },
     "A land mine went off under the bus."},
};

TEST_F(ResultPanels, AFailureSaysWhy) {
    for (const FailureCase& c : kFailures) {
        SCOPED_TRACE(c.what);
        start(c.career, c.parking, c.level);
        c.fail(*this);
        seconds(5.2);
        ASSERT_TRUE(gm().levelFailPanel->active_in_hierarchy());
        EXPECT_EQ(shown_text("levelFailPanel", "FailReason"), c.reason);
    }
}

TEST_F(ResultPanels, AWinShowsTheTimeTheKnocksAndTheCoinsBesideTheReward) {
    start(true, false, 0);
    // With the 0.5 s spent in start and the 1 s below, 65.9 s are played, which the summary shows
    // as 01:05.
    seconds(64.4);
    // Two knocks a second apart; a second contact within half a second of one is the same knock.
    gm().GameHitOver();
    gm().GameHitOver();
    seconds(1);
    // Of the three contacts this is the second to count, hence "Hits 2".
    gm().GameHitOver();
    gm().coinsTaken = 30;
    gm().PreComplete("You have Successfully dropped the kids to their School");
    seconds(5.2);
    ASSERT_TRUE(gm().levelWinPanel->active_in_hierarchy());
    EXPECT_EQ(shown_text("levelWinPanel", "Reward"), "+500 coins");
    // 65 s of a 180 s clock: the clock shows 1:55 left, so the mission took 01:05.
    EXPECT_EQ(shown_text("levelWinPanel", "MissionSummary"), "Time 01:05    Hits 2    Coins 30");
}

// All rows send the same message, so the title and the icon can differ only through the subject
// passed with it.
TEST_F(ResultPanels, AKnocksNoticeNamesWhatWasHit) {
    start(true, false, 0);
    struct Case {
        NoticeAbout about;
        const char* title;
    };
    for (const Case& c : {Case{NoticeAbout::Building, "YOU HIT A BUILDING"},
                          Case{NoticeAbout::Pole, "YOU HIT A POLE"}, Case{NoticeAbout::None, ""}}) {
        gm().ShowNotificationPanel(notices::kPoleWarningTight, c.about);
        seconds(0.1);
        EXPECT_EQ(gm().notificationText->text, notices::kPoleWarningTight) << "the rules' words";
        EXPECT_EQ(shown_text("notificationPanel", "NoticeTitle"), c.title);
        // The last row expects the icon to be inactive, so the lookup has to include inactive
        // objects.
        engine::SceneObject* icon = game_->scene().find_including_inactive("NoticeIcon");
        ASSERT_NE(icon, nullptr);
        // The first character is nonzero just when the title is not empty, so the icon is expected
        // exactly where there is a title.
        EXPECT_EQ(icon->active_self(), *c.title != 0);
    }
}

}  // namespace
