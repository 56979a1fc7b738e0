// The career intro as a player sees it: for the ten seconds before the clock starts, the intro
// camera shows where the level first stops the bus (or the driver on foot), with its marker and
// the children who wait there, clear of the buildings and of the mission's statement.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/objectives.h"
#include "missions/GameManager.h"
#include "missions/nextPickPoint.h"
#include "platform/core/engine.h"
#include "platform/core/glm_bridge.h"
#include "platform/physics/physics3d.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui.h"
#include "support/mission_start.h"

namespace {

constexpr int kCareerLevels = 20;
constexpr float kWidth = 1280, kHeight = 720;  // the reference canvas

// Where the bus (or the driver) first halts: a stop, an errand's door, a spot the rules hold it
// in. Checkpoints, the ferry and the level crossing are passed on the way to it.
const std::set<std::string> kStopTags = {
    "pickpoint", "dropPoint", "DinoPark",      "ParkingSpot",     "Hurdle",
    "Fire",      "brokeBus",  "FinishParking", "ParkingSpotOnly", "ParkBus"};

struct Sight {
    std::string what;
    engine::Vec3 at;
    const engine::SceneObject* object;  // shown, or the player sees nothing there
};

class IntroView : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        game_ = testing_support::game_on_mission({.level = GetParam()});
        for (int f = 0; f < 11; ++f) game_->frame(1.0 / 60);  // a few fixed steps: scenery placed
        gm_ = GameManager::Instance.get();
        ASSERT_NE(gm_, nullptr);
    }

    // What the player should see of the level's first stop.
    std::vector<Sight> first_stop() const {
        std::vector<Sight> out;
        const MyLevels& record = gm_->myLevels.at(static_cast<std::size_t>(GetParam()));
        if (record.opendoorPanle) {
            // The children board beside the bus before it leaves: they are the first stop.
            for (auto* child : game_->scene().find_all_with_tag("pickChild"))
                if (child->active_in_hierarchy())
                    out.push_back({"waiting child " + child->name, child->position(), child});
            return out;
        }
        const auto* steps = record.Level ? record.Level->get<content::LevelObjectives>() : nullptr;
        if (!steps) return out;
        for (const content::Objective& o : steps->steps) {
            if (!o.target) continue;
            const bool stop =
                o.kind == content::Objective::Kind::Walk || kStopTags.count(o.target->tag) > 0;
            if (!stop) continue;
            const engine::SceneObject& place = *o.target;
            out.push_back({place.name, place.position(), &place});
            if (auto* marker = place.find_child("cubeRenderer")) {
                out.push_back({place.name + "'s marker", marker->position(), marker});
                // Its signpost, foot and top: the sign is what catches the eye.
                if (auto* post = marker->find_child("Beacon"))
                    if (auto* r = post->get<engine::MeshRenderer>(); r && r->mesh) {
                        out.push_back({place.name + "'s signpost", post->position(), post});
                        out.push_back({place.name + "'s sign",
                                       post->position() + engine::Vec3{0, r->mesh->bounds.max.y, 0},
                                       post});
                    }
            }
            if (auto* pick = place.get<nextPickPoint>(); pick && pick->stundents)
                for (auto* child : pick->stundents->children())
                    out.push_back({"waiting child " + child->name,
                                   child->position() + engine::Vec3{0, 0.7f, 0}, child});
            break;
        }
        return out;
    }

    std::unique_ptr<engine::Engine> game_;
    GameManager* gm_ = nullptr;
};

TEST_P(IntroView, ShowsTheFirstStopInViewAndInTheOpen) {
    ASSERT_TRUE(gm_->SecCamera && gm_->SecCamera->active_in_hierarchy())
        << "the intro is seen through the intro camera";
    ASSERT_FALSE(gm_->MainCamera->active_in_hierarchy());
    ASSERT_TRUE(gm_->startmission && gm_->startmission->active_in_hierarchy());
    EXPECT_FALSE(gm_->notificationPanel->active_in_hierarchy())
        << "a notice over the mission's card: " << gm_->notificationText->text;
    const engine::Camera* camera = gm_->SecCamera->get<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    const glm::mat4 view_projection =
        camera->projection_matrix(kWidth / kHeight) * camera->view_matrix();
    const engine::Vec3 eye = gm_->SecCamera->position();

    // The statement's card: a stop seen only through it is not seen.
    engine::Rect card{};
    for (auto* c : gm_->startmission->children())
        if (auto* rect = c->get<engine::UiRect>(); rect && c->active_in_hierarchy()) {
            const engine::Rect r = rect->canvas_rect();
            if (r.w * r.h > card.w * card.h) card = r;
        }

    const std::vector<Sight> sights = first_stop();
    ASSERT_FALSE(sights.empty()) << "career level " << GetParam() << " names no first stop";
    auto& physics = game_->scene().system<engine::PhysicsWorld>();
    for (const Sight& s : sights) {
        SCOPED_TRACE(s.what);
        EXPECT_TRUE(s.object->active_in_hierarchy()) << "not shown during the intro";
        const glm::vec4 clip = view_projection * glm::vec4(engine::to_glm(s.at), 1);
        ASSERT_GT(clip.w, 0) << "behind the intro camera";
        const float x = (clip.x / clip.w + 1) / 2 * kWidth;
        const float y = (1 - clip.y / clip.w) / 2 * kHeight;
        EXPECT_TRUE(x > 0 && x < kWidth && y > 0 && y < kHeight)
            << "off the screen at " << x << ", " << y;
        EXPECT_FALSE(x > card.x && x < card.x + card.w && y > card.y && y < card.y + card.h)
            << "under the mission's statement at " << x << ", " << y;
        EXPECT_LT(glm::length(engine::to_glm(s.at - eye)), camera->far_clip);

        const engine::Vec3 to = s.at - eye;
        const float distance = engine::length(to);
        if (auto hit = physics.raycast(eye, to, distance - 0.5f)) {
            EXPECT_NE(hit->object().tag, "Building")
                << "a building stands between, " << hit->object().name << " at " << hit->distance
                << " m of " << distance;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCareerLevel, IntroView, ::testing::Range(0, kCareerLevels),
                         [](const ::testing::TestParamInfo<int>& level) {
                             return "Level" + std::to_string(level.param);
                         });

}  // namespace
