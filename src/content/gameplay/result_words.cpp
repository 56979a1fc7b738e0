/*
 * Turns raw mission results into the words the result and notice panels show. The failure and win
 * panels ask for theirs when they are enabled, while the notice panel asks on each update, so the
 * functions keep no state.
 */
#include "content/gameplay/result_words.h"

#include "missions/GameManager.h"

namespace content::gameplay {

std::string failure_reason(const std::string& message, bool fire_level, int hits_allowed) {
    // The match is exact, line break included: a message reworded where it is announced falls
    // through to the last return and is shown as it stands.
    if (message == "Time is over")
        return fire_level ? "The fire burned on: the fire station was not reached in time."
                          : "Out of time: the clock ran down before the mission was done.";
    if (message == "Drive Carefully!\n You hit many times")
        return "Too many hits: knock number " + std::to_string(hits_allowed + 1) +
               " ended the mission.";
    if (message == "You ran over land mine") return "A land mine went off under the bus.";
    return message;
}

std::string mission_summary(float seconds, int hits, int coins) {
    // A negative time, from a clock holding more than the limit, counts as 0.
    return "Time " + mission_clock_text(seconds < 0 ? 0 : seconds) + "    Hits " +
           std::to_string(hits) + "    Coins " + std::to_string(coins);
}

NoticeHeading notice_heading(NoticeAbout about) {
    switch (about) {
        case NoticeAbout::Pole:
            return {"YOU HIT A POLE", "notice pole"};
        case NoticeAbout::Mailbox:
            return {"YOU HIT A MAILBOX", "notice mailbox"};
        case NoticeAbout::Building:
            return {"YOU HIT A BUILDING", "notice building"};
        case NoticeAbout::Wall:
            return {"YOU HIT A WALL", "notice wall"};
        case NoticeAbout::WrongWay:
            return {"WRONG WAY", "notice wrong way"};
        case NoticeAbout::Cones:
            return {"MIND THE CONES", "notice cone"};
        case NoticeAbout::Traffic:
            return {"YOU HIT A CAR", "notice car"};
        case NoticeAbout::Vehicle:
            return {"YOU HIT A VEHICLE", "notice car"};
        case NoticeAbout::RedLight:
            return {"RED LIGHT", "notice red light"};
        case NoticeAbout::None:
            break;
    }
    // Empty strings, not null: the notice panel reads the first character of the title to tell
    // whether there is a heading.
    return {"", ""};
}

}  // namespace content::gameplay
