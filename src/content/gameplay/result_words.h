#pragma once

#include <string>

#include "missions/notices.h"

class GameManager;

// What the result panels and the notification panel say beside the mission's own texts: why a
// mission failed, what a won mission took, and what a knock hit.
namespace content::gameplay {

// The reason a failure panel gives for the mission's failure message (time over, too many hits,
// a mine, the fire not reached in time); a message it does not know is given as it is.
std::string failure_reason(const std::string& message, bool fire_level, int hits_allowed);

// The line under a won mission's reward: the time it took, its hits and the coins taken on the
// way.
std::string mission_summary(float seconds, int hits, int coins);

// The title and picture of a notice about a knock (empty for other notices).
struct NoticeHeading {
    const char* title;
    const char* picture;
};
NoticeHeading notice_heading(NoticeAbout about);

}  // namespace content::gameplay
