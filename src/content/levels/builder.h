#pragma once

#include <string>
#include <utility>
#include <vector>

#include "content/levels/factory.h"
#include "content/levels/spec.h"
#include "platform/scene.h"

namespace content::levels {

// Templates (effects spawned at run time) of a file and of the shared templates file.
Linker::Templates make_templates(const std::vector<std::pair<std::string, Node>>& shared,
                                 const std::vector<std::pair<std::string, Node>>& own);

// Builds one file's object tree under `parent`: objects, looks, colliders and components, then,
// once every object exists, the components' fields and references. Returns the tree's root.
engine::SceneObject& build_tree(engine::Scene& scene, const Node& root, engine::SceneObject* parent,
                                const Linker::Templates& templates, const std::string& label);

}  // namespace content::levels
