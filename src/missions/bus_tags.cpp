#include "missions/bus_tags.h"

namespace {

using enum BusTag;
using C = BusContact;
using N = BusTagNeeds;
using F = FreezeEnd;

constexpr std::string_view kStopCamera = "for its stop camera";

constexpr BusTagMeaning kTags[] = {
    {"kinematic", Kinematic, C::Trigger, N::FirstChild, "to carry the bus", F::Released},
    {"opendoor", OpenDoor, C::Trigger, N::None, "", F::NotFrozen},
    {"camerachange", CameraChange, C::Trigger, N::None, "", F::NotFrozen},
    {"Checkpoints", Checkpoints, C::Trigger, N::Checkpoint, "", F::NotFrozen},
    {"coin", Coin, C::Trigger, N::Balloon, "", F::NotFrozen},
    {"ParkingSpot", ParkingSpot, C::Trigger, N::FirstChild, kStopCamera, F::DropOff},
    {"ParkBus", ParkBus, C::Trigger, N::FirstChild, kStopCamera, F::NoOutcome},
    {"ParkingSpotOnly", ParkingSpotOnly, C::Trigger, N::FirstChild | N::CheckpointChain,
     kStopCamera, F::Outcome},
    {"Fire", Fire, C::Trigger, N::FirstChild | N::CheckpointChain, kStopCamera, F::Outcome},
    {"dropPoint", DropPoint, C::Trigger, N::FirstChild, kStopCamera, F::Released},
    {"pickpoint", PickPoint, C::Trigger, N::FirstChild, kStopCamera, F::Released},
    {"DinoPark", DinoPark, C::Trigger, N::FirstChild, kStopCamera, F::DropOff},
    {"Hurdle", Hurdle, C::Trigger, N::FirstChild | N::CheckpointChain, kStopCamera, F::Released},
    {"fireon", FireOn, C::Trigger, N::Effect, "", F::NotFrozen},
    {"mine", Mine, C::Trigger, N::None, "", F::Outcome},
    {"earthquake", Earthquake, C::Trigger, N::Effect, "", F::NotFrozen},
    {"brokeBus", BrokeBus, C::Trigger, N::PickChain, "", F::Released},
    {"FinishParking", FinishParking, C::Trigger, N::FirstChild, "for its parking view", F::Outcome},
    {"object", Object, C::Knock, N::None, "", F::NotFrozen},
    {"restriction", Restriction, C::Knock, N::None, "", F::NotFrozen},
    {"mailbox", Mailbox, C::Knock, N::None, "", F::NotFrozen},
    {"Building", Building, C::Knock, N::None, "", F::NotFrozen},
    {"wall", Wall, C::Knock, N::None, "", F::NotFrozen},
    {"ParkingHurdle", ParkingHurdle, C::Knock, N::None, "", F::NotFrozen},
    {"AI", Traffic, C::Knock, N::None, "", F::NotFrozen},
    {"Player", Player, C::Knock, N::None, "", F::NotFrozen},
};

// Every meaning once, the triggers before the knocks.
constexpr bool sound_table() {
    for (std::size_t i = 0; i < std::size(kTags); ++i) {
        if (static_cast<std::size_t>(kTags[i].meaning) != i) return false;
        if (i > 0 && kTags[i - 1].contact == C::Knock && kTags[i].contact == C::Trigger)
            return false;
        if (needs(kTags[i].needs, N::FirstChild) == kTags[i].first_child_for.empty()) return false;
    }
    return std::size(kTags) == static_cast<std::size_t>(Player) + 1;
}
static_assert(sound_table());

}  // namespace

std::span<const BusTagMeaning> bus_tags() {
    return kTags;
}

const BusTagMeaning* bus_tag(std::string_view tag) {
    for (const BusTagMeaning& m : kTags)
        if (m.tag == tag) return &m;
    return nullptr;
}

std::optional<BusTag> bus_tag_meaning(std::string_view tag) {
    const BusTagMeaning* m = bus_tag(tag);
    return m ? std::optional<BusTag>(m->meaning) : std::nullopt;
}
