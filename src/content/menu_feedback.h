#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui.h"

class MainMeny;

namespace content {

// What the garage tells the player beyond the menu's own texts, read from the menu each frame:
// the shown bus as owned or selected instead of its price, coins as they arrive ("+500"), a
// short confirmation when a bus is bought, and the out-of-coins panel kept up to date, offering
// the purchase once the coins suffice.
class GarageFeedback : public engine::Component {
  public:
    static constexpr double kGainSeconds = 1.5;
    static constexpr double kBoughtSeconds = 2.0;

    engine::Ref<MainMeny> menu;
    std::vector<std::string> bus_names;  // in garage order
    engine::Ref<engine::SceneObject> price_row;
    engine::Ref<engine::SceneObject> status;  // "OWNED" or "SELECTED", where the price stands
    engine::Ref<engine::SceneObject> gain;    // "+500" beside the coin balance
    engine::Ref<engine::SceneObject> bought;  // "... IS YOURS"
    engine::Ref<engine::Text> cash_title;     // the out-of-coins panel's title
    std::vector<engine::Ref<engine::SceneObject>> earn_advice;  // its ways to earn coins
    engine::Ref<engine::Text> short_by;            // the out-of-coins panel's balance line
    engine::Ref<engine::SceneObject> buy_now;      // the out-of-coins panel's purchase button
    engine::Ref<engine::SceneObject> coins_offer;  // its video offer, while coins are short

  protected:
    void update() override;

  private:
    static void show(engine::Ref<engine::SceneObject>& o, bool on);
    static void say(engine::Ref<engine::SceneObject>& o, const std::string& text);
    std::optional<float> AdvicesMiddle() const;  // where the ways to earn coins stand

    bool started_ = false;
    int last_cash_ = 0;
    int last_bus_ = -1;
    bool last_owned_ = false;
    double gain_left_ = 0, bought_left_ = 0;
    std::optional<float> balance_at_;  // the balance line's own place on the panel
};

// The out-of-coins panel's title while coins are short, and once videos have brought enough.
inline constexpr const char* kShortOfCoinsTitle = "NOT ENOUGH COINS";
inline constexpr const char* kEnoughCoinsTitle = "ENOUGH COINS";

// The loading panel's tip fits the mode it loads: a school run, a parking lesson or free drive.
class LoadingTip : public engine::Component {
  public:
    static constexpr const char* kCareer = "Children wait at every stop: open the door for them.";
    static constexpr const char* kParking = "Drive gently: every hit counts in the parking ground.";
    static constexpr const char* kFreeDrive =
        "Free Drive: the whole city is yours for 300 seconds.";
    engine::Ref<engine::Text> tip;

  protected:
    void update() override;
};

// The free-mode video prompt stands only while a video can be had: with ads off or none
// available it goes, so free drive is never locked for good.
class VideoPromptGuard : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> prompt;

  protected:
    void update() override;
};

}  // namespace content
