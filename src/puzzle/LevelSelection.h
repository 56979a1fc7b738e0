#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/picture.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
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

    void select_Level(std::int32_t level);
    void mainmenu();

    void Set_levels();
    void offloading();
    void mainmenuscenechange();

  protected:
    void start() override;

  private:
    void MarkSelected();
};
