#pragma once

#include <string>
#include <utility>
#include <vector>

#include "content/levels/factory.h"
#include "content/levels/level_data.h"
#include "platform/core/scene.h"

namespace content::levels {

// Templates (effects spawned at run time) of a file and of the shared templates file.
Linker::Templates make_templates(const std::vector<std::pair<std::string, Node>>& shared,
                                 const std::vector<std::pair<std::string, Node>>& own);

// One file's object tree built in two steps: its objects, looks, colliders and components at once;
// the components' fields and references when finished, so they may name objects built after it
// (a world naming the scene's cameras). `root`'s data must outlive the build.
class TreeBuild {
  public:
    TreeBuild(engine::Scene& scene, const Node& root, engine::SceneObject* parent,
              Linker::Templates templates, std::string label);
    TreeBuild(const TreeBuild&) = delete;
    TreeBuild& operator=(const TreeBuild&) = delete;

    engine::SceneObject& root() const { return *root_; }
    // Sets every component's fields; later calls do nothing.
    void finish();

  private:
    struct Pending {
        engine::Component* component;
        const ComponentData* data;
        const ComponentMaker* maker;
    };
    Linker::Templates templates_;
    Linker linker_;
    std::vector<Pending> pending_;
    engine::SceneObject* root_ = nullptr;
    bool finished_ = false;
};

// Both steps at once. Returns the tree's root.
engine::SceneObject& build_tree(engine::Scene& scene, const Node& root, engine::SceneObject* parent,
                                const Linker::Templates& templates, const std::string& label);

}  // namespace content::levels
