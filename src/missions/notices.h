#pragma once

#include <array>
#include <string_view>

// The notices the mission shows on its notification panel, in one place, so that the texts of
// the game can be checked whole (every notice fits its panel).
namespace notices {

// The warnings for knocks. The first has a blank after its line break, the second none; both
// have two blanks around "risk".
inline constexpr const char* kPoleWarning =
    "It\u2019s a warning for you! \n Don\u2019t put their lives at  risk  You hit with pole";
inline constexpr const char* kPoleWarningTight =
    "It\u2019s a warning for you! \nDon\u2019t put their lives at  risk  You hit with pole";
inline constexpr const char* kWrongWay = "Wrong way \n Drive Slowly & Drive on road";
inline constexpr const char* kBackIn = "Back into the bay:\nrear first";
inline constexpr const char* kCones = "Drive Carefully";
inline constexpr const char* kTraffic =
    " Be CareFul !! \n There are the kids in the bus ,Don\u2019t forget that";
inline constexpr const char* kOtherVehicle = "You hit with vehicle\nDrive Slowly";
// The knocks another vehicle of the scene reports (carsCollider).
inline constexpr const char* kCarPole = "You hit with pole\nDrive Slowly";
inline constexpr const char* kCarMailbox = "You hit with mailbox\nDrive Slowly";
inline constexpr const char* kCarBuilding = "You hit with building\nDrive Slowly";
inline constexpr const char* kCarWall = "You hit with concrete wall\nDrive Slowly";
inline constexpr const char* kCarCones = "Drive Carfully";

inline constexpr const char* kStopAndWait = "Stop here and Wait";
inline constexpr const char* kWash = "Your bus is getting a wash";
inline constexpr const char* kHurry = "Hurry up\nReach fire station on time";
inline constexpr const char* kTowing = "Great\nTake the broken bus to mechanic";
// A bus that crossed a junction's stop line at red (no hit: the mission counts it apart).
inline constexpr const char* kRedLight = "You ran a red light\nStop at the line on red";

// Every notice above (the levels' own checkpoint notices come from their data).
inline constexpr std::array<std::string_view, 16> kAll = {
    kPoleWarning, kPoleWarningTight, kWrongWay, kCones,    kTraffic,     kOtherVehicle, kCarPole,
    kCarMailbox,  kCarBuilding,      kCarWall,  kCarCones, kStopAndWait, kWash,         kHurry,
    kTowing,      kRedLight,
};

}  // namespace notices

// What a notice is about, so its panel can say it with a title and a picture (a building is no
// pole, whatever the warning's words).
enum class NoticeAbout {
    None,
    Pole,
    Mailbox,
    Building,
    Wall,
    WrongWay,
    Cones,
    Traffic,
    Vehicle,
    RedLight
};
