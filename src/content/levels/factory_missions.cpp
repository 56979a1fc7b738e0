// The game's mission components as level files name them: route markers, passengers, errands and
// props, each with its fields and the operations its cut-scenes and buttons call.
#include "content/levels/factory.h"
#include "missions/DropPassenger.h"
#include "missions/GameManager.h"
#include "missions/passengerMove.h"
#include "missions/studentWalk.h"
#include "platform/core/scene_object.h"
#include "platform/walker/nav_agent.h"

namespace content::levels {

namespace {

template <class T>
void op(ComponentMaker& m, const std::string& name, void (T::*operation)()) {
    add_operation(m, name, operation);
}

engine::Ref<GameManager> manager(const Json& path, const Linker& l) {
    return engine::Ref<GameManager>(l.component<GameManager>(path));
}

ComponentMaker game_manager() {
    // Not built by level files (the scene has one), but called by their buttons and animations.
    ComponentMaker m;
    m.find = [](engine::SceneObject& o) -> engine::Component* { return o.get<GameManager>(); };
    op(m, "Levelarrows", &GameManager::Levelarrows);
    op(m, "dashboardOn", &GameManager::dashboardOn);
    op(m, "time_Scale_one", &GameManager::time_Scale_one);
    op(m, "time_Scale_Zero", &GameManager::time_Scale_Zero);
    op(m, "enablebus", &GameManager::enablebus);
    op(m, "unlockvehicle", &GameManager::unlockvehicle);
    op(m, "StartGame", &GameManager::StartGame);
    op(m, "setstering", &GameManager::setstering);
    op(m, "setbuttons", &GameManager::setbuttons);
    m.operations["ShowNotificationPanel"] = [](engine::Component& c) {
        static_cast<GameManager&>(c).ShowNotificationPanel();
    };
    return m;
}

}  // namespace

void add_mission_makers(std::map<std::string, ComponentMaker>& m) {
    m["GameManager"] = game_manager();
    {
        auto p = maker_for<passengerMove>([](passengerMove& c, const Json& f, const Linker& l) {
            c.waypointContainer = l.refs(f["waypointContainer"]);
            c.lastone = f.value("lastone", false);
            c.speed = f.value("speed", c.speed);
            if (f.contains("gameManager")) c.gameManager = manager(f["gameManager"], l);
        });
        op(p, "GameOn", &passengerMove::GameOn);
        m["passengerMove"] = p;
    }
    {
        auto d = maker_for<DropPassenger>([](DropPassenger& c, const Json& f, const Linker& l) {
            c.waypointContainer = l.ref(f["waypointContainer"]);
            c.lastone = f.value("lastone", false);
        });
        op(d, "GameOn", &DropPassenger::GameOn);
        m["DropPassenger"] = d;
    }
    {
        ComponentMaker s =
            maker_for<studentWalk>([](studentWalk& c, const Json& f, const Linker& l) {
                c.endPOint = l.ref(f["endPOint"]);
                auto* agent = c.object().get<engine::NavAgent>();
                c.agent = engine::Ref<engine::NavAgent>(agent);
            });
        // The pupil walks on its own navigation agent, added with it.
        s.add = [](engine::SceneObject& o) -> engine::Component& {
            if (!o.get<engine::NavAgent>()) o.add<engine::NavAgent>();
            return o.add<studentWalk>();
        };
        m["studentWalk"] = s;
    }
}

}  // namespace content::levels
