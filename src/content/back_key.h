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
        "keep_hint",
        "cancel_making",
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

// The operations Return or Space presses on a shown panel, first match wins: the answer that
// goes on with the game (start, the doors, a tip's OK, an errand's button, the next level), and
// on a dialog the one that keeps the player where they are.
inline const std::vector<std::string>& confirm_operations() {
    static const std::vector<std::string> operations = {
        "QuitNo",
        "keep_hint",
        "close_outofCashPanel",
        "CloseNotificationPanel",
        "StartGame",
        "OpenDoorPanel",
        "dropOpenDoor",
        "time_Scale_one",
        "buyButton",
        "enableBusPoint",
        "takecash",
        "unlockvehicle",
        "PlayPressed",
        "SelectTruck",
        "Next",
        "next_level",
        "ResumePress",
        "Resume",
        "Restart",
    };
    return operations;
}

}  // namespace content
