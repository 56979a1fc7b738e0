/*
 * Turns the catalogue of level files into scene objects and mission records, and checks the result
 * on request. Building runs in two stages: load_world creates the world trees and leaves them in a
 * WorldBuilds system of the scene, then load_missions finishes them, once the cameras and the
 * controller exist, and builds every level. Levels are built in one go and switched off, with
 * their objectives resolved against their own root. The checker runs the same two calls in a
 * scratch scene, so it meets the faults the game would meet.
 */
#include "content/levels/levels.h"

#include <memory>

#include "content/levels/builder.h"
#include "content/levels/checks.h"
#include "content/levels/loader.h"
#include "content/objectives.h"
#include "missions/GameManager.h"
#include "missions/contact_references.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/services.h"
#include "platform/render/camera.h"
#include "platform/store/memory_preference_store.h"

namespace content::levels {

namespace {

// The game's data is checked by its tests and by --check-levels; should a fault slip through,
// the game still builds what it can and says what is wrong in the developer log.
void log_faults(engine::Scene& scene, const Catalogue& c) {
    // built_faults finds these lines again by the "level data: " prefix and cuts it off by length,
    // so the two must change together.
    for (const auto& line : c.faults.lines) scene.engine().log().write("level data: " + line);
}

// Builds a whole tree at once, fields included, which suits levels because the scene's own objects
// exist by then. The null parent makes it a root of its own; the templates come from the shared
// set and the file's own.
engine::SceneObject& build_file(engine::Scene& scene, const Catalogue& c, const Node& root,
                                const std::vector<std::pair<std::string, Node>>& own,
                                const std::string& label) {
    return build_tree(scene, root, nullptr, make_templates(c.templates, own), label);
}

// The worlds' files, built by load_world with their fields still to set: they name the scene's
// cameras and controller, which the scene builds after the world.
class WorldBuilds : public engine::SceneSystem {
  public:
    explicit WorldBuilds(engine::Scene&) {}
    // Builds begun but not finished. Each is held by pointer, so it stays at one address while the
    // vector grows.
    std::vector<std::unique_ptr<TreeBuild>> builds;

    // The root returned is usable at once: load_world switches it off and looks up children in it
    // before finish has run.
    engine::SceneObject& add(engine::Scene& scene, const Catalogue& c, const Node& root,
                             const std::vector<std::pair<std::string, Node>>& own,
                             const std::string& label) {
        builds.push_back(std::make_unique<TreeBuild>(scene, root, nullptr,
                                                     make_templates(c.templates, own), label));
        return builds.back()->root();
    }
    // Finishes the trees in the order they were added, then drops them, so a second call finds
    // nothing to do.
    void finish() {
        for (auto& b : builds) b->finish();
        builds.clear();
    }
};

// Keeps the order of the file. Drive and Walk targets become object references here, so the tree
// they name must already be built.
std::vector<content::Objective> objectives_of(const LevelData& l, const Linker& linker) {
    std::vector<content::Objective> out;
    for (const auto& o : l.objectives) {
        content::Objective step;
        step.note = o.note;
        switch (o.kind) {
            case Objective::Kind::Drive:
            case Objective::Kind::Walk:
                step.kind = o.kind == Objective::Kind::Drive ? content::Objective::Kind::Drive
                                                             : content::Objective::Kind::Walk;
                // The linker takes paths as Json, the form they have in a component's fields, so
                // the plain string is wrapped.
                step.target = linker.ref(Json(o.target));
                break;
            case Objective::Kind::Press:
                step.kind = content::Objective::Kind::Press;
                // An operation's name is kept as text; it is no object path and nothing is looked
                // up.
                step.operation = o.target;
                break;
            case Objective::Kind::Wait:
                step.kind = content::Objective::Kind::Wait;
                step.seconds = static_cast<float>(o.seconds);
                break;
        }
        out.push_back(std::move(step));
    }
    return out;
}

// The root must be built before the linker is made, since the record's paths and the objectives
// are resolved inside it.
MyLevels build_level(engine::Scene& scene, const Catalogue& c, const LevelData& l) {
    const std::string label = level_label(l.mode, l.index);
    MyLevels r;
    // The empty record is still pushed by load_missions, so the levels after a gap keep their
    // index: with career level 3 absent, level 4 stays at myLevels[4].
    if (l.root.name.empty()) return r;  // a level missing from the data (logged)
    engine::SceneObject& root = build_file(scene, c, l.root, l.templates, label);
    root.set_active(false);
    // Records and objectives name objects and no templates, so an empty table will do.
    static const Linker::Templates none;
    Linker linker(scene, &root, none, label);
    // An empty path means the record leaves that position out; it gives an empty Ref without a
    // lookup.
    auto pose = [&](const std::string& path) {
        return path.empty() ? engine::Ref<engine::SceneObject>() : linker.ref(Json(path));
    };
    r.Level = root;
    r.BusSpawnPosition = pose(l.record.BusSpawnPosition);
    r.SecCameraPosition = pose(l.record.SecCameraPosition);
    r.FinishCameraPosition = pose(l.record.FinishCameraPosition);
    r.CharacterPos = pose(l.record.CharacterPos);
    r.opendoorPanle = l.record.opendoorPanle;
    r.Driver = l.record.Driver;
    r.dropOnly = l.record.dropOnly;
    r.destination = l.record.destination;
    r.maxTime = l.record.maxTime;
    r.MissionStatement = l.record.MissionStatement;
    // The numbers are positions in read_record's name lists, so the enums must keep the same
    // order: "rainy" is 0 and "simple" is 1; below, "night" is 2.
    r.weather = static_cast<myweather>(l.record.weather);
    r.timenow = static_cast<timeview>(l.record.timenow);
    root.add<LevelObjectives>().steps = objectives_of(l, linker);
    return r;
}

}  // namespace

World load_world(engine::Scene& scene) {
    // Faults are logged before anything is built, so they stand ahead of the messages that
    // building may add.
    const Catalogue& c = game_catalogue();
    log_faults(scene, c);
    World w;
    auto& builds = scene.system<WorldBuilds>();
    w.CityEnvironment = builds.add(scene, c, c.city.root, c.city.templates, "city");
    // Looked up in the city's tree while its fields are still pending; the objects themselves
    // exist as soon as add returns.
    w.StreetLights =
        engine::Ref<engine::SceneObject>(w.CityEnvironment->find_child("StreetLights"));
    auto& parking = builds.add(scene, c, c.parking.root, c.parking.templates, "parking ground");
    parking.set_active(false);
    w.ParkingEnvironment = parking;
    w.WaypointsForRam = builds.add(scene, c, c.traffic.root, c.traffic.templates, "traffic");
    auto& props = builds.add(scene, c, c.free.root, c.free.templates, "free mode");
    props.set_active(false);
    w.FreeModeProps = props;
    // Free mode's objectives (a drive round the coins, then the clock) ride on its props.
    static const Linker::Templates none;
    Linker linker(scene, &props, none, "free mode");
    props.add<LevelObjectives>().steps = objectives_of(c.free, linker);
    return w;
}

Missions load_missions(engine::Scene& scene) {
    const Catalogue& c = game_catalogue();
    // Has to come first: it sets the world fields that name the cameras and the controller, which
    // did not exist during load_world.
    scene.system<WorldBuilds>().finish();
    Missions m;
    for (const auto& l : c.career) m.myLevels.push_back(build_level(scene, c, l));
    for (const auto& l : c.parking_levels) m.PmyLevels.push_back(build_level(scene, c, l));
    // load_world left the props inactive, so an ordinary search could miss them. Without the root
    // the list of spawn points stays empty.
    if (auto* props = scene.find_including_inactive(c.free.root.name))
        for (const auto& p : c.free.differentpos)
            m.differentpos.emplace_back(props->find_descendant(p));
    return m;
}

namespace {

// Builds everything into a scene of its own, with stand-ins for the scene's objects that levels
// name, and asks the bus's rules what each tagged trigger lacks.
std::vector<std::string> built_faults() {
    constexpr int kScratchScene = 91;
    std::vector<std::string> out;
    engine::Engine e(std::make_unique<engine::MemoryPreferenceStore>(),
                     engine::headless_services(engine::AdsMode::None, 4096));
    e.start_with(kScratchScene, [&](engine::Scene& s) {
        auto& gm = s.create("GameManager");
        gm.set_active(false);  // a controller that never starts a mission
        gm.add<GameManager>();
        for (const char* name : {"MainCamera", "TPSCamera"}) s.create(name).add<engine::Camera>();
        for (const char* name : {"Driver", "TPS_Canvas", "Takereward"}) s.create(name);
        World w = load_world(s);
        Missions m = load_missions(s);
        // An empty root, such as that of a level absent from the data, is passed over.
        auto rules = [&](const engine::Ref<engine::SceneObject>& root, const std::string& label) {
            if (!root) return;
            for (const auto& line : missing_contact_references(*root))
                out.push_back(label + ": " + line);
        };
        rules(w.CityEnvironment, "city");
        rules(w.ParkingEnvironment, "parking ground");
        rules(w.FreeModeProps, "free mode");
        for (std::size_t i = 0; i < m.myLevels.size(); ++i)
            rules(m.myLevels[i].Level, level_label(Mode::Career, static_cast<int>(i)));
        for (std::size_t i = 0; i < m.PmyLevels.size(); ++i)
            rules(m.PmyLevels[i].Level, level_label(Mode::Parking, static_cast<int>(i)));
    });
    // Picks the lines that begin with the prefix and drops its 12 characters: "level data: city:
    // x" becomes "city: x". check_game_levels gets here with no faults in the catalogue, so
    // log_faults adds none and these lines come from the building itself.
    for (const auto& line : e.log().lines())
        if (line.rfind("level data: ", 0) == 0) out.push_back(line.substr(12));
    return out;
}

}  // namespace

std::vector<std::string> check_game_levels() {
    const Catalogue& c = game_catalogue();
    std::vector<std::string> out = c.faults.lines;
    for (auto& line : coverage_faults(c)) out.push_back(std::move(line));
    // Building is tried once the files pass their own checks, so one mistake in a file is not
    // reported again as a string of failed lookups.
    if (out.empty())
        for (auto& line : built_faults()) out.push_back(std::move(line));
    return out;
}

}  // namespace content::levels
