#pragma once

#include <optional>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui.h"
#include "puzzle/puzzle_links.h"

// Results and menus of the puzzle play scene: the progress update when a level is won, the
// level-complete panel, next level, replay, restart, back, home, pause, sound and the hint
// through a rewarded video.
class HR_Gameplay : public engine::Component {
  public:
    // Reward kind of the rewarded video that gives a hint.
    static constexpr int kHintReward = 3;

    engine::Ref<engine::SceneObject> Level_Complete_panel;
    engine::Ref<engine::SceneObject> loadingscreen;
    PuzzleLinks links;
    engine::Ref<engine::SceneObject> hint;         // the watch-video hint button
    engine::Ref<engine::SceneObject> soundOFfbtn;  // shown while sound is on
    engine::Ref<engine::SceneObject> soundOnbtn;   // shown while sound is off
    // The pause button: taken away by the winning tap, since a pause during the drive-out would
    // only meet the level-complete panel on its way.
    engine::Ref<engine::SceneObject> PauseButton;
    // The level-complete panel's count: the moves used, the level's fewest, and the mark shown
    // when they are equal.
    engine::Ref<engine::Text> ResultMoves;
    engine::Ref<engine::Text> ResultBest;
    engine::Ref<engine::SceneObject> BestMark;
    engine::Ref<engine::Text> ResultOwn;  // the player's own record, where no mark is shown
    // Says so when a video was asked for and none can be had.
    engine::Ref<engine::SceneObject> VideoNotice;

    void win();
    void pasuepanel();
    void Resume();
    void next_level();
    void restartonwin();
    void Restart();
    void home();
    void back();
    void Sound();
    void watchvideo();
    void intersshow();

    void checksound();
    void LevelCompletepanel();
    void mainmenuscenechange();

  protected:
    void awake() override;
    void update() override;

  private:
    void LeavePause();
    // Every way out of the play scene: the level-complete panel still pending after a win must not
    // come up on the way out, since it stops time and would freeze the hand-over.
    void LeaveScene();
    void ShowResultMoves();
    void ShowSound(bool on);
    void HideVideoNotice();
    std::optional<int> levelWon_;  // the level this scene's win was for
};
