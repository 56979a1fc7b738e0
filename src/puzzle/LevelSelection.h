#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/picture.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui.h"
#include "puzzle/MadeBoards.h"
#include "puzzle/puzzle_links.h"

// The puzzle's level select: opens levels up to the highest unlocked one, preselects it, and
// starts the play scene on the chosen level.
class LevelSelection : public engine::Component {
  public:
    // One button per level in level order; child 0 is the open face, child 1 the lock face.
    std::vector<engine::Ref<engine::SceneObject>> Levels;
    engine::Ref<engine::SceneObject> loadingscreen;
    PuzzleLinks links;
    engine::Picture selected_image;
    // The boards beyond the catalogue: the daily board's button text (its state and the
    // streak), one text per band's "more boards" button, and the line the loading screen shows
    // while a board is being made, with the button that gives up waiting for it.
    engine::Ref<engine::Text> DailyText;
    std::vector<engine::Ref<engine::Text>> EndlessTexts;
    engine::Ref<engine::Text> MakingText;
    engine::Ref<engine::SceneObject> CancelMaking;

    void select_Level(std::int32_t level);
    void select_Daily();
    void select_Endless(std::int32_t band);
    void cancel_making();
    void mainmenu();

    void Set_levels();
    void offloading();
    void mainmenuscenechange();

  protected:
    void start() override;
    void update() override;

  private:
    void MarkSelected();
    void ShowMadeBoards();
    void Play(const MadeBoards::Choice& choice);
    void ShowMaking(bool shown);

    std::unique_ptr<BoardMakerJob> making_;
};
