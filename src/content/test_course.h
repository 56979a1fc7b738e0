#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/scene.h"

namespace content {

// The scene number a test course runs under (outside the game's scenes 0 to 4).
constexpr int kTestCourseScene = 90;

// Small driving and walking courses for automation and tests, by name ("two-turns"); none for a
// name that is not a course. They are not part of the game's scene table.
std::optional<engine::SceneBuilder> test_course(const std::string& name);
std::vector<std::string> test_course_names();

}  // namespace content
