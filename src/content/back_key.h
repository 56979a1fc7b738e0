#pragma once

#include <string>
#include <vector>

namespace content {

// The operations a phone's back key (the desktop's Escape) presses, first match wins: dialog
// answers that keep the player where they are come first, then the panels' back buttons, then
// resume (a second Escape undoes a pause), then pause, and last the main menu's quit dialog.
inline const std::vector<std::string>& back_operations() {
    static const std::vector<std::string> operations = {
        "QuitNo",
        "SolutionBoardNo",
        "CloseNotificationPanel",
        "close_outofCashPanel",
        "SettingsCLosed",
        "LevelBack",
        "ParkingBack",
        "ModeBack",
        "TruckBack",
        "ResumePress",
        "Resume",
        "back",
        "Back",
        "PausePress",
        "pasuepanel",
        "Pause",
        "pause",
        "home",
        "Home",
        "mainmenu",
        "QuitPressed",
    };
    return operations;
}

}  // namespace content
