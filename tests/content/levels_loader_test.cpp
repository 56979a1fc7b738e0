// The level loader's checks on small files: each fault the data can hold, and the message that
// names the level and the object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/levels/checks.h"
#include "content/levels/loader.h"

namespace {

using content::levels::Catalogue;
using content::levels::read_catalogue;

// A sound career level 0: a spawn, one pick stop with its children and their paths, a drop stop
// at the school. Each case below breaks one thing in it.
const char* kGoodLevel = R"({
 "career": 0,
 "record": {"maxTime": 180, "weather": "simple", "timenow": "Morning",
            "BusSpawnPosition": "Spawn", "SecCameraPosition": "Intro"},
 "objectives": [{"drive": "Stop/Trigger"}, {"press": "OpenDoorPanel"}, {"wait": 4},
                {"drive": "School"}, {"press": "dropOpenDoor"}],
 "root": {"name": "CareerLevel0", "active": false, "children": [
  {"name": "Spawn", "pos": [0, 2.8, 0]},
  {"name": "Intro", "pos": [5, 6, -10]},
  {"name": "Stop", "children": [
   {"name": "Trigger", "tag": "pickpoint", "pos": [0, 2, 40], "trigger": {"box": [12, 4, 6]},
    "components": {"nextPickPoint": {"stundents": "Stop/Children", "nextPoint": "School"}},
    "children": [{"name": "CameraPose", "pos": [10, 4, 0]}]},
   {"name": "Children", "active": false, "children": [
    {"name": "Child0", "tag": "pickChild", "pos": [11, 0, 36],
     "components": {"passengerMove": {"speed": 2.5, "lastone": true,
       "waypointContainer": ["Stop/Paths/Bus0", "Stop/Paths/Bus1", "Stop/Paths/Bus2", "Stop/Paths/Bus3"]}}}]},
   {"name": "Paths", "children": [
    {"name": "Bus0", "children": [{"name": "P0"}, {"name": "P1"}, {"name": "P2"}, {"name": "P3"}]},
    {"name": "Bus1", "children": [{"name": "P0"}, {"name": "P1"}, {"name": "P2"}, {"name": "P3"}]},
    {"name": "Bus2", "children": [{"name": "P0"}, {"name": "P1"}, {"name": "P2"}, {"name": "P3"}]},
    {"name": "Bus3", "children": [{"name": "P0"}, {"name": "P1"}, {"name": "P2"}, {"name": "P3"}, {"name": "P4"}]}]}]},
  {"name": "School", "tag": "dropPoint", "active": false, "pos": [0, 2, 200],
   "trigger": {"box": [12, 4, 6]}, "children": [{"name": "CameraPose", "pos": [10, 4, 0]}]},
  {"name": "Coin", "tag": "coin", "pos": [0, 1, 100], "trigger": {"sphere": 1.5},
   "components": {"AirBalloonMove": {"coinCollected": "Sparkle"}}},
  {"name": "Drop", "components": {"DropPassenger": {"waypointContainer": "DropPath"}}},
  {"name": "DropPath", "children": [{"name": "P0"}, {"name": "P1"}, {"name": "P2"}, {"name": "P3"}]}
 ]},
 "templates": {"Sparkle": {"name": "Sparkle", "components": {"SelfDestroyer": {}}}}
})";

// Works on a copy of `text` taken by value, so the shared fixture stays whole for the next case.
// The search is exact, spaces and line breaks included, so a reformatted fixture line must be
// reformatted in the cases that quote it too.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    // EXPECT and not ASSERT, because gtest's fatal assertions return without a value and so can't
    // be used in a function that returns a string. A `from` that is absent still fails the running
    // test, so a case can't quietly check the unbroken fixture.
    EXPECT_NE(at, std::string::npos) << "the fixture holds no " << from;
    // Changes the first match alone, so `from` must be long enough for the first place it occurs
    // to be the intended one. The guard matters because std::string::replace throws
    // std::out_of_range when given npos as its position.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Faults of the level file alone (the other levels are missing on purpose: their faults are not
// what these tests look at).
std::vector<std::string> level_faults(const std::string& level) {
    // The catalogue is built from a list of path and text pairs, here a single one. The path is
    // more than a label: a fault that can't be laid to a valid level is reported under it, as when
    // the file claims career level 20.
    Catalogue c = read_catalogue({{"career/career_00.json", level}});
    std::vector<std::string> out;
    // `rfind(prefix, 0) == 0` asks whether the line starts with the prefix, since a search from
    // position 0 can match nowhere else. Two prefixes are kept: "career level 0:" for faults laid
    // to the level, and "career/" for those reported under the file's path. A line such as "career
    // level 7: no file gives this level" matches neither and is dropped.
    for (const auto& line : c.faults.lines)
        if (line.rfind("career level 0:", 0) == 0 || line.rfind("career/", 0) == 0)
            out.push_back(line);
    return out;
}

// Ends each line with a newline, the last one too. Searching for a message plus "\n" therefore
// can't be satisfied by a longer line that merely begins with that message. An empty list gives an
// empty string, which stands for "no faults".
std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

// The baseline for the fault cases below: they edit this same text, so a fault already in it could
// be mistaken for one that an edit caused. Comparing the joined text with "" rather than testing
// for emptiness makes a failure print the faults themselves.
TEST(LevelLoader, TheFixtureIsSound) {
    EXPECT_EQ(joined(level_faults(kGoodLevel)), "");
}

// A junction's lights with `fields` added to its TrafficSignal, and a head whose lamp named
// `missing` is no lamp (it has no shape).
#define LIGHTS(fields, missing)                                                                \
    R"({"name": "Lights", "components": {"TrafficSignal": {"heads": ["Lights/Head"], )" fields \
    R"(}}, "children": [{"name": "Head", "children": [)"                                       \
    R"({"name": "Red", "shape": {"box": [0.3, 0.3, 0.1]}}, )"                                  \
    R"({"name": "Amber)" missing R"(", "shape": {"box": [0.3, 0.3, 0.1]}}, )"                  \
    R"({"name": "Green", "shape": {"box": [0.3, 0.3, 0.1]}}]}]})"

// The fixture's spawn point, the same with `fields` added, and the loader's line for a shape key of
// it given a value of the wrong kind.
#define SPAWN R"({"name": "Spawn", "pos": [0, 2.8, 0]})"
// Pastes adjacent string literals together, so `fields` must itself be a literal, holding members
// without outer braces or a leading comma. SPAWN_WITH(R"("shape": {"sphere": 1e300})") yields the
// Spawn object with a "shape" member after "pos". Commas inside the raw string don't split the
// macro's arguments, because the literal is one token.
#define SPAWN_WITH(fields) R"({"name": "Spawn", "pos": [0, 2.8, 0], )" fields "}"
// `key` must be a literal as well. A number too large for its field gets this same line: 1e300 is
// a valid double but lies past a float's limit of about 3.4e38, so the sphere case expects it. The
// capsule case sits under "solid" and not "shape", and spells out a different message.
#define SHAPE_KEY_OF_THE_WRONG_KIND(key) \
    "career level 0: CareerLevel0/Spawn: shape key " key " has a value of the wrong kind"

// The table fills this by position, so the order of the fields matters. The pointers refer to
// string literals, which live as long as the program, so copies made by gtest stay valid.
struct FaultCase {
    // Shown when the case fails. The suite is given no name generator, so gtest names the cases by
    // their index and this text is what tells a reader which row broke.
    const char* what;
    // Must occur in kGoodLevel exactly as written; `replaced` fails the test otherwise.
    const char* from;
    // May keep the old text and add to it. The cases with lights write SPAWN, a comma and
    // LIGHTS(...), which makes Lights the next sibling of Spawn, hence the path
    // CareerLevel0/Lights in their messages.
    const char* to;
    const char* message;  // the whole line the loader must print
};

// Holds no state; it exists to give TEST_P its parameter type, so one row can't affect another.
class LevelFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(LevelFaults, AreRejectedNamingTheLevelAndTheObject) {
    const FaultCase& f = GetParam();
    auto faults = level_faults(replaced(kGoodLevel, f.from, f.to));
    // Looks for the expected line among the faults instead of demanding it be the sole one, so
    // further faults raised by the same edit don't fail the case.
    EXPECT_NE(joined(faults).find(std::string(f.message) + "\n"), std::string::npos)
        << f.what << ": got\n"
        << joined(faults);
}

// Indices in the messages have different bases. Objectives count from 1: {"drive": "School"} is
// the fourth entry and is reported as objective 4. Buses count from 0: shortening Bus2, the third
// path, is reported as bus 2. A path starting with "#" lies in a template, so #Sparkle/Sparkle is
// the root object of template Sparkle. In the amber case LIGHTS pastes "Amber" onto the lamp's
// name, giving AmberAmber, so the head has no child called Amber.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelFaults,
    testing::Values(
        FaultCase{"unknown tag", R"("tag": "coin")", R"("tag": "coins")",
                  "career level 0: CareerLevel0/Coin: unknown tag \"coins\""},
        FaultCase{"unknown component", R"("SelfDestroyer": {})", R"("SelfDestructor": {})",
                  "career level 0: #Sparkle/Sparkle: unknown component SelfDestructor"},
        FaultCase{
            "unknown field", R"("speed": 2.5,)", R"("sped": 2.5, "speed": 2.5,)",
            "career level 0: CareerLevel0/Stop/Children/Child0: passengerMove: unknown field sped"},
        FaultCase{"field of the wrong kind", R"("lastone": true)", R"("lastone": "yes")",
                  "career level 0: CareerLevel0/Stop/Children/Child0: passengerMove: field lastone "
                  "wants true or false"},
        FaultCase{
            "stop with no camera pose",
            R"("trigger": {"box": [12, 4, 6]}, "children": [{"name": "CameraPose", "pos": [10, 4, 0]}]},
  {"name": "Coin")",
            R"("trigger": {"box": [12, 4, 6]}},
  {"name": "Coin")",
            "career level 0: CareerLevel0/School: dropPoint wants a first child: the camera pose "
            "of its stop view"},
        FaultCase{"coin without its effect",
                  R"("components": {"AirBalloonMove": {"coinCollected": "Sparkle"}})",
                  R"("components": {})",
                  "career level 0: CareerLevel0/Coin: coin wants its AirBalloonMove"},
        FaultCase{"coin effect naming no template", R"("coinCollected": "Sparkle")",
                  R"("coinCollected": "Glitter")",
                  "career level 0: CareerLevel0/Coin: AirBalloonMove.coinCollected names no "
                  "template Glitter"},
        FaultCase{
            "drop path without exactly 4 points",
            R"({"name": "DropPath", "children": [{"name": "P0"}, )",
            R"({"name": "DropPath", "children": [)",
            "career level 0: CareerLevel0/Drop: the drop path has 3 points; it wants exactly 4"},
        FaultCase{"boarding paths for too few buses", R"(, "Stop/Paths/Bus3"])", R"(])",
                  "career level 0: CareerLevel0/Stop/Children/Child0: passengerMove wants one "
                  "boarding path per bus (4), found 3"},
        FaultCase{"a boarding path too short", R"({"name": "Bus2", "children": [{"name": "P0"}, )",
                  R"({"name": "Bus2", "children": [)",
                  "career level 0: CareerLevel0/Stop/Children/Child0: the boarding path for bus 2 "
                  "has 3 points; it wants at least 4"},
        FaultCase{"no child closes the door", R"("lastone": true)", R"("lastone": false)",
                  "career level 0: CareerLevel0/Stop/Trigger: no waiting child is marked lastone, "
                  "so the door would never close"},
        FaultCase{"a reference to nothing", R"("nextPoint": "School")", R"("nextPoint": "Shcool")",
                  "career level 0: CareerLevel0/Stop/Trigger: nextPickPoint.nextPoint names no "
                  "object: Shcool"},
        FaultCase{"a tagged trigger with no volume",
                  R"("tag": "coin", "pos": [0, 1, 100], "trigger": {"sphere": 1.5},)",
                  R"("tag": "coin", "pos": [0, 1, 100],)",
                  "career level 0: CareerLevel0/Coin: tag coin wants a trigger volume"},
        FaultCase{
            "record index out of range", R"("career": 0,)", R"("career": 20,)",
            "career/career_00.json: career level 20 is out of range: there are 20 levels, 0 to 19"},
        FaultCase{"unknown weather", R"("weather": "simple")", R"("weather": "snowy")",
                  "career level 0: record: weather wants \"rainy\" or \"simple\""},
        FaultCase{"spawn naming nothing", R"("BusSpawnPosition": "Spawn")",
                  R"("BusSpawnPosition": "Spwan")",
                  "career level 0: record: BusSpawnPosition names no object of the level: Spwan"},
        FaultCase{"an objective naming nothing", R"({"drive": "School"})", R"({"drive": "Scool"})",
                  "career level 0: objective 4: names no object: Scool"},
        FaultCase{"an objective pressing no button", R"({"press": "dropOpenDoor"})",
                  R"({"press": "dropOpenDor"})",
                  "career level 0: objective 5: no button of the level or of the scene calls "
                  "dropOpenDor"},
        FaultCase{
            "a later stop shown from the start",
            R"({"name": "School", "tag": "dropPoint", "active": false,)",
            R"({"name": "School", "tag": "pickpoint", "components": {"nextPickPoint": {"stundents": "Stop/Children"}},)",
            "career level 0: CareerLevel0: only the first pick stop may start active; later ones "
            "are shown by the route, or their children would walk at the first stop"},
        FaultCase{"a frozen bus with no outcome", R"("tag": "dropPoint", "active": false,)",
                  R"("tag": "ParkBus", "active": false,)",
                  "career level 0: CareerLevel0: a ParkBus volume lies on no pick or drop stop, so "
                  "nothing "
                  "would release the bus"},
        FaultCase{"a parking spot on a level whose drop-off ends nothing",
                  R"("timenow": "Morning",)", R"("timenow": "Morning", "dropOnly": true,)",
                  "career level 0: record: Driver and dropOnly must be clear: parking missions "
                  "read this record"},
        FaultCase{"a repaint on no car wash", R"({"name": "Intro", "pos": [5, 6, -10]})",
                  R"({"name": "Intro", "pos": [5, 6, -10], "components": {"Animator": {"clips": [
                    {"name": "a", "keys": [[0, 0, 0, 0]],
                     "events": [{"time": 1, "on": "Coin", "paint": "#ffffff"}]}]}}})",
                  "career level 0: CareerLevel0/Intro: paint wants \"on\" a CarWash: \"Coin\""},
        FaultCase{"a repaint that is no colour", R"({"name": "Intro", "pos": [5, 6, -10]})",
                  R"({"name": "Intro", "pos": [5, 6, -10], "components": {"Animator": {"clips": [
                    {"name": "a", "keys": [[0, 0, 0, 0]],
                     "events": [{"time": 1, "on": "Coin", "paint": "foam"}]}]}}})",
                  "career level 0: CareerLevel0/Intro: paint wants \"#rrggbb\", \"#rrggbbaa\" "
                  "or \"defaultcolor\": \"foam\""},
        FaultCase{"broken JSON", R"("objectives": [)", R"("objectives": [[)",
                  "career level 0: objectives: not valid JSON: [json.exception.parse_error.101] "
                  "parse error at line 7, column 8: syntax error while parsing array - unexpected "
                  "':'; expected ']'"},
        FaultCase{"a cone of the wrong kind", SPAWN, SPAWN_WITH(R"("shape": {"cone": [1, "2"]})"),
                  SHAPE_KEY_OF_THE_WRONG_KIND("cone")},
        FaultCase{"a cylinder of the wrong kind", SPAWN,
                  SPAWN_WITH(R"("shape": {"cylinder": [[1], 2, 3]})"),
                  SHAPE_KEY_OF_THE_WRONG_KIND("cylinder")},
        FaultCase{"a plane of the wrong kind", SPAWN,
                  SPAWN_WITH(R"("shape": {"plane": [null, 2]})"),
                  SHAPE_KEY_OF_THE_WRONG_KIND("plane")},
        FaultCase{"a texture scale of the wrong kind", SPAWN,
                  SPAWN_WITH(R"("shape": {"box": [1, 1, 1], "texture_scale": [{}, 1]})"),
                  SHAPE_KEY_OF_THE_WRONG_KIND("texture_scale")},
        FaultCase{"a capsule of the wrong kind", SPAWN,
                  SPAWN_WITH(R"("solid": {"capsule": [0.5, true]})"),
                  "career level 0: CareerLevel0/Spawn: capsule wants [radius, height]"},
        FaultCase{"a size past a float", SPAWN, SPAWN_WITH(R"("shape": {"sphere": 1e300})"),
                  SHAPE_KEY_OF_THE_WRONG_KIND("sphere")},
        FaultCase{"lights with a negative green", SPAWN, SPAWN ", " LIGHTS(R"("green": -1)", ""),
                  "career level 0: CareerLevel0/Lights: TrafficSignal.green wants a number of 0 "
                  "or more"},
        FaultCase{"lights with no cycle", SPAWN,
                  SPAWN ", " LIGHTS(R"("green": 0, "amber": 0, "all_red": 0)", ""),
                  "career level 0: CareerLevel0/Lights: TrafficSignal: green, amber and all_red "
                  "add up to no cycle"},
        FaultCase{"lights with their stop lines on the centre", SPAWN,
                  SPAWN ", " LIGHTS(R"("stop_back": 0)", ""),
                  "career level 0: CareerLevel0/Lights: TrafficSignal.stop_back wants a number "
                  "above 0"},
        FaultCase{"a lamp head without its amber", SPAWN,
                  SPAWN ", " LIGHTS(R"("green": 9)", "Amber"),
                  "career level 0: CareerLevel0/Lights: TrafficSignal head Lights/Head wants a "
                  "lamp Amber with a shape"},
        FaultCase{"a number past a double", SPAWN, R"({"name": "Spawn", "pos": [0, 1e999, 0]})",
                  "career level 0: CareerLevel0/Spawn: the number 1e999 at line 8, column 32 is "
                  "past the range of a number"}));

// School carries no components in the fixture, so changing its tag from dropPoint to Fire is
// enough to leave the new rule without what it needs. Giving School a nextCheckpoint in the
// fixture would defeat this test.
TEST(LevelLoader, ATriggerWithoutTheComponentItsRuleNeeds) {
    // The fire station's rule shows the next checkpoint; without it the level is refused.
    auto faults = level_faults(replaced(kGoodLevel, R"("tag": "dropPoint", "active": false,)",
                                        R"("tag": "Fire", "active": false,)"));
    EXPECT_NE(
        joined(faults).find("career level 0: CareerLevel0/School: Fire wants its nextCheckpoint\n"),
        std::string::npos)
        << joined(faults);
}

// Reads the catalogue directly, because `level_faults` filters out the very lines looked for here.
TEST(LevelLoader, AMissingLevelIsNamed) {
    Catalogue c = read_catalogue({{"career/career_00.json", kGoodLevel}});
    // Level 7 stands for any career index other than 0, the one level the single file supplies.
    EXPECT_NE(joined(c.faults.lines).find("career level 7: no file gives this level\n"),
              std::string::npos);
    // No parking file is passed at all. With 15 parking levels, 14 is the last index, so this also
    // shows that the search for gaps reaches the end of the list.
    EXPECT_NE(joined(c.faults.lines).find("parking level 14: no file gives this level\n"),
              std::string::npos);
}

// Coverage is asked for by a separate call on the finished catalogue, and it still answers
// although nearly all levels are absent. With one small level loaded, whatever the fixture doesn't
// use should be named, so adding a feature to the fixture can break an expectation here.
TEST(LevelLoader, CoverageNamesWhatNoLevelUses) {
    Catalogue c = read_catalogue({{"career/career_00.json", kGoodLevel}});
    auto missing = joined(content::levels::coverage_faults(c));
    // The fixture's tags are pickpoint, pickChild, dropPoint and coin.
    EXPECT_NE(missing.find("coverage: no level uses the trigger tag mine\n"), std::string::npos);
    EXPECT_NE(missing.find("coverage: no level uses the component CarWash\n"), std::string::npos);
    // The fixture's record leaves the dropOnly key out, and leaving it out counts as not setting
    // it.
    EXPECT_NE(missing.find("coverage: no career record sets dropOnly\n"), std::string::npos);
    // The fixture's weather is "simple" and its time "Morning", so rainy here and night below
    // remain unused.
    EXPECT_NE(missing.find("coverage: no career record has weather rainy\n"), std::string::npos);
    EXPECT_NE(missing.find("coverage: no career record has the time of day night\n"),
              std::string::npos);
    // The fixture's objectives press OpenDoorPanel and dropOpenDoor, and it has no button or
    // animation event of its own, so nothing in it makes this call.
    EXPECT_NE(
        missing.find("coverage: no button or animation event calls GameManager.time_Scale_Zero\n"),
        std::string::npos);
    // Used by the fixture, so not named.
    EXPECT_EQ(missing.find("the trigger tag coin\n"), std::string::npos);
}

}  // namespace
