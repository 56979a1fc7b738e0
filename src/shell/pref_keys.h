#pragma once

#include <array>
#include <string_view>

#include "platform/store/preference_store.h"

// Every key the bus game keeps in the preference store. Game code names keys only through these
// constants, so a misspelt key fails to compile instead of reading 0 for ever. The puzzle's own
// keys ("mini_...") live with the puzzle.
namespace keys {

inline constexpr std::string_view Cash = "Cash";
inline constexpr std::string_view sound = "sound";
inline constexpr std::string_view music = "music";
inline constexpr std::string_view onstart = "onstart";
inline constexpr std::string_view control = "control";
inline constexpr std::string_view quality = "quality";
inline constexpr std::string_view Level = "Level";
inline constexpr std::string_view PLevel = "PLevel";
inline constexpr std::string_view levelComplete = "levelComplete";
inline constexpr std::string_view PlevelComplete = "PlevelComplete";
inline constexpr std::string_view Truck = "Truck";
inline constexpr std::string_view Onceinlife = "Onceinlife";
inline constexpr std::string_view Buybus = "Buybus";
inline constexpr std::string_view PlayerData = "PlayerData";
inline constexpr std::string_view ads = "ads";
inline constexpr std::string_view OwedReward = "OwedReward";
inline constexpr std::string_view GiftRideFrom = "GiftRideFrom";
inline constexpr std::string_view CameraView = "CameraView";
// The most stars a level was won with, one key a level: the prefix and the level's index
// ("CareerStars0" to "CareerStars19", "ParkingStars0" to "ParkingStars14").
inline constexpr std::string_view CareerStars = "CareerStars";
inline constexpr std::string_view ParkingStars = "ParkingStars";
// The first-run guide's hints, each stored as 1 once it was shown.
inline constexpr std::string_view GuideDrive = "GuideDrive";
inline constexpr std::string_view GuideStopBox = "GuideStopBox";
inline constexpr std::string_view GuideOpenDoor = "GuideOpenDoor";
inline constexpr std::string_view GuideFollowArrow = "GuideFollowArrow";
inline constexpr std::string_view GuideBackIn = "GuideBackIn";

// Where an unreadable bus-lock record is kept before a new record replaces it, so that nothing the
// player owned is lost for good (see bus_lock_record.h).
inline constexpr std::string_view PlayerDataBad = "PlayerData.bad";

}  // namespace keys

// When a key first gets a value on a new install.
enum class FirstRun {
    Missing,          // stays missing until the game writes it during play
    MenuStart,        // written by the first start of the main menu
    FirstRunBlock,    // written by the menu's first-run block, with "onstart" as its marker
    LevelListOpens,   // written the first time its level list opens
    OnlyWhenDamaged,  // written only to keep an unreadable bus-lock record
    Never,            // nothing in the game writes it
};

struct BusGameKey {
    std::string_view name;
    engine::StoredValue::Type type;
    FirstRun first_run;
    std::string_view first_value;  // the value then written, as StoredValue::to_text() prints it
    std::string_view meaning;
};

inline constexpr std::array<BusGameKey, 26> bus_game_keys = {{
    {keys::Cash, engine::StoredValue::Type::Int, FirstRun::Missing, "",
     "coin balance; never taken below 0"},
    {keys::sound, engine::StoredValue::Type::Float, FirstRun::FirstRunBlock, "1.0",
     "sound switch: 0.0 off, 1.0 on"},
    {keys::music, engine::StoredValue::Type::Float, FirstRun::FirstRunBlock, "1.0",
     "music switch: 0.0 off, any other value on"},
    {keys::onstart, engine::StoredValue::Type::Float, FirstRun::FirstRunBlock, "1.0",
     "first-run marker; only its presence counts"},
    {keys::control, engine::StoredValue::Type::Int, FirstRun::MenuStart, "1",
     "driving controls: 0 steering wheel, 1 touch buttons"},
    {keys::quality, engine::StoredValue::Type::Int, FirstRun::MenuStart, "0",
     "graphics quality level: 0 low, 2 medium, 4 high"},
    {keys::Level, engine::StoredValue::Type::Int, FirstRun::Missing, "",
     "career level index (0-based) the gameplay scene starts next"},
    {keys::PLevel, engine::StoredValue::Type::Int, FirstRun::Missing, "",
     "parking level index (0-based) the gameplay scene starts next"},
    {keys::levelComplete, engine::StoredValue::Type::Int, FirstRun::LevelListOpens, "0",
     "highest open career level index, 0 to 19"},
    {keys::PlevelComplete, engine::StoredValue::Type::Int, FirstRun::LevelListOpens, "0",
     "highest open parking level index, 0 to 14"},
    {keys::Truck, engine::StoredValue::Type::Int, FirstRun::Missing, "",
     "selected bus: index into the garage's list and the bus-lock record"},
    {keys::Onceinlife, engine::StoredValue::Type::Int, FirstRun::Missing, "",
     "1 once the one-time bus gift was given"},
    {keys::Buybus, engine::StoredValue::Type::Int, FirstRun::Missing, "",
     "shop bus hand-over: missing never bought, 1 bought, 2 entered in the bus-lock record"},
    {keys::PlayerData, engine::StoredValue::Type::String, FirstRun::MenuStart, "",
     "bus-lock record (base64), written from the garage's initial lock array"},
    {keys::ads, engine::StoredValue::Type::Int, FirstRun::Never, "",
     "non-zero: the puzzle's hint button gives the hint at once"},
    {keys::PlayerDataBad, engine::StoredValue::Type::String, FirstRun::OnlyWhenDamaged, "",
     "an unreadable bus-lock record kept aside, as it was found"},
    {keys::OwedReward, engine::StoredValue::Type::Int, FirstRun::Missing, "",
     "coins of a completed mission not yet paid: stored with the level's unlock, paid (and "
     "cleared) at its win panel, or at the next start when the panel never opened"},
    {keys::GiftRideFrom, engine::StoredValue::Type::Int, FirstRun::Missing, "",
     "the bus chosen before the bus gift's free ride, given back (and then -1) at the menu or "
     "at the start of another level"},
    {keys::CameraView, engine::StoredValue::Type::Int, FirstRun::Missing, "",
     "driving view last chosen: 0 chase (also when missing or out of range), 1 cab, 2 high"},
    {"CareerStars<N>", engine::StoredValue::Type::Int, FirstRun::Missing, "",
     "career level N's best win in stars, 1 to 3; raised by a better win, never lowered"},
    {"ParkingStars<N>", engine::StoredValue::Type::Int, FirstRun::Missing, "",
     "parking level N's best win in stars, 1 to 3; raised by a better win, never lowered"},
    {keys::GuideDrive, engine::StoredValue::Type::Int, FirstRun::Missing, "",
     "1 once the first-run hint \"Hold \u2191 or GO to drive\" was shown"},
    {keys::GuideStopBox, engine::StoredValue::Type::Int, FirstRun::Missing, "",
     "1 once the first-run hint \"Slow down and stop in the marked box\" was shown"},
    {keys::GuideOpenDoor, engine::StoredValue::Type::Int, FirstRun::Missing, "",
     "1 once the first-run hint \"Press OPEN DOOR\" was shown"},
    {keys::GuideFollowArrow, engine::StoredValue::Type::Int, FirstRun::Missing, "",
     "1 once the first-run hint \"Follow the arrow to the school\" was shown"},
    {keys::GuideBackIn, engine::StoredValue::Type::Int, FirstRun::Missing, "",
     "1 once the first-run hint \"Back in: hold \u2193\" was shown"},
}};
