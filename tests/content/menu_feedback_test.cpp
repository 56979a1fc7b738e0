// What the menu shows the player about the garage and the modes: owned and selected buses, coins
// as they arrive, a purchase confirmed, the out-of-coins panel kept up to date, the free-drive
// video cover, the mode icons and the marked level.
#include "content/menu_feedback.h"

#include "content/menu_fixture.h"
#include "platform/ui/ui.h"

namespace {

class MenuFeedbackTest : public MenuTest {
  protected:
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    bool shown(std::string_view path) { return at(path).active_in_hierarchy(); }
    std::string text_of(std::string_view path) { return at(path).get<engine::Text>()->text; }
    void press(std::string_view path) {
        ASSERT_TRUE(at(path).get<engine::Button>()->press()) << path;
        frames(1);
    }
    // Where a line stands on the screen, up and down: its middle.
    float middle_of(std::string_view path) {
        const engine::Rect r = at(path).get<engine::UiRect>()->canvas_rect();
        return r.y + r.h / 2;
    }
    void earn_coins_video() {
        menu().watch_Video_coins();
        earn_reward();
        frames(1);
    }
};

TEST_F(MenuFeedbackTest, OwnedBusShowsOwnedOrSelectedInsteadOfItsPrice) {
    start_menu();
    menu().PlayPressed();
    frames(1);
    // Bus 0 is owned and stored as the selected one.
    EXPECT_FALSE(shown("busPanel/PriceRow"));
    EXPECT_TRUE(shown("busPanel/busStatus"));
    EXPECT_EQ(text_of("busPanel/busStatus"), "SELECTED");
    menu().Next();
    frames(1);
    EXPECT_TRUE(shown("busPanel/PriceRow")) << "a locked bus shows its price";
    EXPECT_FALSE(shown("busPanel/busStatus"));
    EXPECT_EQ(menu().priceText->text, "2000");
    store_record({true, true, false, false});
    restart_menu();
    menu().PlayPressed();
    menu().Spawn(1);
    frames(1);
    EXPECT_EQ(text_of("busPanel/busStatus"), "OWNED");
    EXPECT_FALSE(shown("busPanel/PriceRow"));
}

// The panel follows the coins as videos pay them and offers the purchase once they suffice; the
// purchase is confirmed briefly.
TEST_F(MenuFeedbackTest, OutOfCoinsPanelFollowsTheCoinsAndOffersThePurchase) {
    start_menu();
    menu().PlayPressed();
    menu().Spawn(1);  // 2000 coins
    prefs().set_int(keys::Cash, 1000);
    menu().PurchasePlane();
    frames(1);
    ASSERT_TRUE(shown("busPanel/outofCashPanel"));
    const std::string balance = "busPanel/outofCashPanel/Box/Balance";
    EXPECT_EQ(text_of(balance), "You have 1000 of 2000 coins.");
    EXPECT_FALSE(shown("busPanel/outofCashPanel/Box/BuyNow"));
    const std::string title = "busPanel/outofCashPanel/Box/Title";
    EXPECT_EQ(text_of(title), "NOT ENOUGH COINS");
    EXPECT_TRUE(shown("busPanel/outofCashPanel/Box/Message 2"));
    EXPECT_GT(middle_of(balance), middle_of("busPanel/outofCashPanel/Box/Message 2"))
        << "the balance stands under the ways to earn coins";

    earn_coins_video();
    EXPECT_EQ(text_of(balance), "You have 1500 of 2000 coins.");
    EXPECT_TRUE(shown("busPanel/cashGain"));
    EXPECT_EQ(text_of("busPanel/cashGain"), "+500");
    EXPECT_FALSE(shown("busPanel/outofCashPanel/Box/BuyNow"));
    seconds(1.6);
    EXPECT_FALSE(shown("busPanel/cashGain")) << "the +500 stays";

    earn_coins_video();
    EXPECT_TRUE(shown("busPanel/outofCashPanel/Box/BuyNow"));
    EXPECT_FALSE(shown("busPanel/outofCashPanel/Box/watch_Video_coins"));
    EXPECT_EQ(text_of(balance), "You have enough coins now: 2000.");
    // Nothing on the panel says the coins are short any more.
    EXPECT_EQ(text_of(title), "ENOUGH COINS");
    EXPECT_FALSE(shown("busPanel/outofCashPanel/Box/Message"));
    EXPECT_FALSE(shown("busPanel/outofCashPanel/Box/Message 2"));
    // The line stands where the ways to earn coins stood, not under an empty gap.
    const float gap = (middle_of("busPanel/outofCashPanel/Box/Message") +
                       middle_of("busPanel/outofCashPanel/Box/Message 2")) /
                      2;
    EXPECT_NEAR(middle_of(balance), gap, 1);
}

TEST_F(MenuFeedbackTest, EnoughCoinsBuyFromThePanelAndTheBusIsConfirmed) {
    start_menu();
    menu().PlayPressed();
    menu().Spawn(1);
    prefs().set_int(keys::Cash, 1600);
    menu().PurchasePlane();
    frames(1);
    earn_coins_video();
    ASSERT_TRUE(shown("busPanel/outofCashPanel/Box/BuyNow"));
    press("busPanel/outofCashPanel/Box/BuyNow");
    EXPECT_FALSE(shown("busPanel/outofCashPanel"));
    EXPECT_EQ(prefs().get_int(keys::Cash), 100);
    EXPECT_TRUE(stored_record()[1]);
    EXPECT_TRUE(shown("busPanel/boughtNote"));
    EXPECT_EQ(text_of("busPanel/boughtNote/Text"), "METRO LINER IS YOURS");
    EXPECT_EQ(text_of("busPanel/busStatus"), "OWNED");
    seconds(2.1);
    EXPECT_FALSE(shown("busPanel/boughtNote"));
    // Leafing to another bus and back confirms nothing again.
    menu().Next();
    menu().Prev();
    frames(1);
    EXPECT_FALSE(shown("busPanel/boughtNote"));
}

// The free-drive video prompt covers the free-drive card: it takes the pointer there, says what
// it is for, and goes with its video.
TEST_F(MenuFeedbackTest, FreeDriveVideoPromptCoversTheCard) {
    start_menu();
    menu().PlayPressed();
    menu().SelectTruck();
    frames(1);
    ASSERT_TRUE(shown("Modepanel/Freemodewatchvideo2"));
    EXPECT_EQ(text_of("Modepanel/Freemodewatchvideo2/Plate/Message"),
              "Watch a video to unlock Free Drive");
    engine::Rect card = at("Modepanel/FreeModeButton").get<engine::UiRect>()->canvas_rect();
    engine::Rect cover = at("Modepanel/Freemodewatchvideo2").get<engine::UiRect>()->canvas_rect();
    EXPECT_LE(cover.x, card.x);
    EXPECT_LE(cover.y, card.y);
    EXPECT_GE(cover.x + cover.w, card.x + card.w);
    EXPECT_GE(cover.y + cover.h, card.y + card.h);
    auto* card_button = at("Modepanel/FreeModeButton").get<engine::Button>();
    EXPECT_NE(engine::UiRouter::button_at(game_, {card.x + 20, card.y + 20}), card_button);
    menu().watch_Video();
    earn_reward();
    frames(1);
    EXPECT_FALSE(shown("Modepanel/Freemodewatchvideo2"));
    EXPECT_EQ(engine::UiRouter::button_at(game_, {card.x + 20, card.y + 20}), card_button);
}

// With no video to be had, the prompt is not shown, so free drive is open.
TEST(MenuFreeDrivePrompt, NotShownWhenNoVideoCanBeHad) {
    engine::Engine game(std::make_unique<engine::MemoryPreferenceStore>(),
                        engine::headless_services(engine::AdsMode::None, 4096));
    content::install(game);
    game.start(scene_index::MainMenu);
    game.frame(1.0 / 60);
    auto* m = game.scene().find("MainMeny")->get<MainMeny>();
    m->PlayPressed();
    m->SelectTruck();
    game.frame(1.0 / 60);
    EXPECT_FALSE(game.scene().find_path("Modepanel/Freemodewatchvideo2")->active_self());
    engine::Rect card =
        game.scene().find_path("Modepanel/FreeModeButton")->get<engine::UiRect>()->canvas_rect();
    EXPECT_EQ(engine::UiRouter::button_at(game, card.center()),
              game.scene().find_path("Modepanel/FreeModeButton")->get<engine::Button>());
}

TEST_F(MenuFeedbackTest, ModeCardsShowDrawnIconsAndTheMarkedLevelKeepsItsNumberClear) {
    start_menu();
    for (const char* card :
         {"Modepanel/CareerButton", "Modepanel/ParkingButton", "Modepanel/FreeModeButton"}) {
        engine::SceneObject& icon = *at(card).find_child("Icon");
        EXPECT_GE(icon.children().size(), 4u) << card;
        for (auto* part : icon.children()) {
            if (auto* image = part->get<engine::Image>()) {
                EXPECT_TRUE(image->picture.glyph.empty()) << card << " draws a letter as its icon";
            }
        }
    }
    menu().Pick_And_Drop_Selection();
    frames(1);
    auto* tile = at("LevelPanel/Level 0").get<engine::Image>();
    EXPECT_EQ(tile->picture.name, "Selectedlevel");
    EXPECT_TRUE(tile->picture.glyph.empty()) << "a picture drawn under the level's number";
}

}  // namespace

// The loading panel's tip is about the mode it loads: no parking advice before free drive.
TEST_F(MenuFeedbackTest, TheLoadingTipFitsTheModeBeingLoaded) {
    struct Case {
        const char* mode;
        void (MainMeny::*choose)();
        const char* tip;
    };
    const Case cases[] = {
        {"free drive", &MainMeny::Free_Mode_Selection, content::LoadingTip::kFreeDrive},
        {"career", &MainMeny::Pick_And_Drop_Selection, content::LoadingTip::kCareer},
        {"parking", &MainMeny::Parking_Selection, content::LoadingTip::kParking},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        start_menu();
        menu().PlayPressed();
        menu().SelectTruck();
        (menu().*c.choose)();
        if (c.choose != &MainMeny::Free_Mode_Selection) menu().Select_Level(0);
        frames(1);
        ASSERT_TRUE(shown("loadingPanel"));
        EXPECT_EQ(text_of("loadingPanel/Tip"), c.tip);
    }
}
