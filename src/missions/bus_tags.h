#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// What a tag means to the bus: the one list that the bus's contact rules (BusTrigger_rules.cpp),
// other vehicles' knocks (carsCollider), the level schema and the load-time checks of what a
// trigger must carry (contact_references.h) all read.
enum class BusTag : std::uint8_t {
    // Trigger volumes the bus drives into.
    Kinematic,
    OpenDoor,
    CameraChange,
    Checkpoints,
    Coin,
    ParkingSpot,
    ParkBus,
    ParkingSpotOnly,
    Fire,
    DropPoint,
    PickPoint,
    DinoPark,
    Hurdle,
    FireOn,
    Mine,
    Earthquake,
    BrokeBus,
    FinishParking,
    // Solid things it knocks.
    Object,
    Restriction,
    Mailbox,
    Building,
    Wall,
    ParkingHurdle,
    Traffic,  // a traffic car ("AI")
    Player,   // another bus
};

// How the bus meets what carries the tag: it drives into a trigger volume, or knocks a solid.
enum class BusContact : std::uint8_t { Trigger, Knock };

// What a trigger's reaction needs the level to give it, for the checks made when a level loads.
enum class BusTagNeeds : std::uint8_t {
    None = 0,
    FirstChild = 1,       // its first child (see BusTagMeaning::first_child_for)
    CheckpointChain = 2,  // a nextCheckpoint with its nextWaypoint
    Checkpoint = 4,       // a nextCheckpoint
    PickChain = 8,        // a nextPickPoint with its nextPoint
    Balloon = 16,         // an AirBalloonMove (the coin's)
    Effect = 32,          // an ExtraEffect
};
constexpr BusTagNeeds operator|(BusTagNeeds a, BusTagNeeds b) {
    return static_cast<BusTagNeeds>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool needs(BusTagNeeds all, BusTagNeeds one) {
    return (static_cast<std::uint8_t>(all) & static_cast<std::uint8_t>(one)) != 0;
}

// How a reaction that freezes the bus ends, for checks that a level never leaves the player
// stuck: after NoOutcome the bus stays frozen and the level itself must bring the mission to an
// end; after DropOff the end comes from the passengers getting off.
enum class FreezeEnd {
    NotFrozen,  // the reaction does not freeze the bus
    Released,   // the rules release it again by themselves
    Outcome,    // the rules complete or fail the mission
    DropOff,    // frozen for good; the drop-off that opens there ends the mission
    NoOutcome,  // frozen for good; nothing in the rules follows
};

struct BusTagMeaning {
    std::string_view tag;  // as the level writes it
    BusTag meaning;
    BusContact contact;
    BusTagNeeds needs = BusTagNeeds::None;
    std::string_view first_child_for;  // what the first child is for, when it needs one
    FreezeEnd freeze = FreezeEnd::NotFrozen;
};

// Every tag the bus reacts to: the trigger volumes first, then the knocks, each in the order the
// rules take them.
std::span<const BusTagMeaning> bus_tags();
// The meaning of a tag, or none when the bus does not react to it.
const BusTagMeaning* bus_tag(std::string_view tag);
std::optional<BusTag> bus_tag_meaning(std::string_view tag);
