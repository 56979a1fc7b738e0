#pragma once

#include <memory>
#include <string>
#include <vector>

#include "missions/MyLevels.h"
#include "missions/notices.h"
#include "platform/core/audio.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/render/material.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/dashboard.h"
#include "platform/vehicle/drive_controls.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/walker/character.h"
#include "shell/fadeinout.h"

// The mission controller of the gameplay scene (scene 2): it starts the mission the menu chose,
// keeps the clock and the heads-up display, counts parking hits, opens and closes the bus doors
// at the stops and takes the mission to its outcome and result panel.
//
// Every reference below is set by the scene builder, and the objects they name carry the field's
// name, so scripts find them. Definitions by concern: GameManager_start.cpp (scene start, world
// dressing, player entry, controls, the scene-bound operations), GameManager_outcomes.cpp (the
// per-frame tick, clock, hits, failure and completion, result and pause buttons),
// GameManager_doors.cpp (notifications, boarding and drop-off doors).
class GameManager : public engine::Component {
  public:
    // The controller of the running gameplay scene, set at its start.
    static engine::Ref<GameManager> Instance;
    static void reset_process_state() { Instance = nullptr; }

    // ---- Mission state ------------------------------------------------------------------------
    int currentBus = 0;      // index into BusPlayers
    int currentLevel = 0;    // career level index
    int PcurrentLevel = 0;   // parking level index
    float maxTime = 0;       // seconds left on the clock
    bool gameStart = false;  // the clock runs
    bool winOrlose = false;  // an outcome has begun: later outcomes and notifications are dropped
    bool stopTimer = false;
    bool winfree = true;      // false while a free drive waits for its completion
    bool opened = false;      // the boarding door is open
    bool dropopened = false;  // the drop-off door is open
    int hit = 0;              // counted parking hits
    int totalhit = 7;         // hits allowed; the next one fails
    bool hitonce = true;      // a hit may be counted now
    // What the mission has taken so far, for its result: knocks counted as hits are (one in
    // any half second, in every mode) and coins picked up on the way.
    int knocks = 0;
    int coinsTaken = 0;
    // Red lights the bus ran at the junctions' lights (RedLightWatch): no hit, counted apart.
    int redLightsRun = 0;
    std::vector<engine::Ref<engine::SceneObject>> pickChild =
        std::vector<engine::Ref<engine::SceneObject>>(3);  // children waiting at this stop

    // ---- Mission records ----------------------------------------------------------------------
    std::vector<MyLevels> myLevels;   // career, by level index
    std::vector<MyLevels> PmyLevels;  // parking, by level index

    // ---- Buses and cameras --------------------------------------------------------------------
    std::vector<engine::Ref<engine::SceneObject>> BusPlayers;  // by bus index, kept inactive
    engine::Ref<engine::SceneObject> MainCamera, SecCamera;
    engine::Ref<engine::VehicleCamera> vehicleCamera;
    engine::Ref<engine::SceneObject> Vehicle_camera, TPSCamera;

    // ---- Driving HUD --------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> mainController, Vehicle_things, Vehicle_Canvas, TPS_Canvas;
    engine::Ref<engine::Dashboard> uIDashboardDisplay;
    engine::Ref<engine::DriveControls> demo;  // the control-scheme selector
    engine::Ref<engine::SceneObject> steeringicon, buttonicon, inoutBtn, hitchanceimage, Timer;
    std::vector<engine::Ref<engine::SceneObject>> arrow;

    // ---- Panels and texts ---------------------------------------------------------------------
    engine::Ref<engine::SceneObject> startmission;  // mission statement, during the intro
    engine::Ref<engine::Text> missionStatement, levelnotext;
    // On the mission card while the one-time bus gift's free ride is on.
    engine::Ref<engine::SceneObject> giftRideNote;
    engine::Ref<engine::Text> giftRideText;
    engine::Ref<engine::SceneObject> openDoorPanel, Takereward;
    engine::Ref<engine::SceneObject> prefailPanel, levelFailPanel, precompletePanel, levelWinPanel,
        levelPausePanel, LoadingPanel, Nextbutton, Comingsoonpanel;
    engine::Ref<engine::Text> prefailtext, precompletetext, gameTimer, coinsText, hitChanceText;
    engine::Ref<engine::SceneObject> notificationPanel;
    engine::Ref<engine::Text> notificationText;
    NoticeAbout notificationAbout = NoticeAbout::None;  // of the notice shown last
    engine::Ref<engine::SceneObject> dropopenDoorPanel, cinematicView, cinematicViewDrop;

    // ---- World --------------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> CityEnvironment, ParkingEnvironment, FreeModeProps,
        WaypointsForRam;
    std::vector<engine::Ref<engine::SceneObject>> differentpos;  // free-drive spawn points
    engine::Ref<engine::SceneObject> lights, rain, snow, daylight;
    std::shared_ptr<engine::Material> morning, evening, night;  // sky materials
    engine::Ref<engine::AudioSource> bgmusic;
    engine::Ref<engine::SceneObject> Driver;  // the walking driver's object
    engine::Ref<engine::Character> walkingPlayer;
    engine::Ref<::fadeinout> fadeinout;

    // Held for the scene; no rule of the mission reads them.
    engine::Ref<engine::SceneObject> trafficajam, Engineonoff, tutorialFingers, FillPanel,
        closeDoorPanel, dropcloseDoorPanel, TPSControl, Out_Btn, Dincam;
    std::shared_ptr<engine::Material> busmat;
    engine::Color buscolor{};
    engine::Ref<engine::Text> gameTime;

    // ---- Mission start (GameManager_start.cpp) ------------------------------------------------
    void StartGame();
    void Third_Person();
    void Vehicle_Control();
    void setcontrol();
    void setstering();
    void setbuttons();
    void checksound();
    void LevelStartAnalytics();
    // Bound to controls and animation events of the scene.
    void Levelarrows();
    void dashboardOn();
    void time_Scale_one();
    void time_Scale_Zero();
    void enablebus();
    void unlockvehicle();

    // A free drive's clock waits for the player's first press of the accelerator from any source
    // (START only puts the card away). True while it waits (the scene's accelerator controls may
    // show a hint); the controller watches the driven bus's pedal itself, so nothing needs binding.
    bool waiting_for_first_drive() const { return awaitingFirstDrive; }
    // The pause panel is up; a scene change (restart, home) is under way.
    bool is_paused() const { return paused; }
    bool leaving_scene() const { return leavingScene; }
    // The player drives the mission now: its clock runs, or, on a parking course (which runs no
    // clock), it has begun and no outcome has.
    bool under_way() const;

    // ---- Clock, hits and outcomes (GameManager_outcomes.cpp) ----------------------------------
    void GameHitOver();
    void waitfornexthit();
    void PreFail(const std::string& message = {});
    void LevelFail();
    void PreComplete(const std::string& message = {});
    void LevelComplete();
    void freemode_level_complete();
    void LevelFailAnalytics();
    void LevelCompleteAnalytics();
    void Next();
    void Restart();
    void Home();
    void PausePress();
    void ResumePress();
    void PauseHome();
    void PauseRestart();
    void HomeOnPause();
    void RestartOnPause();

    // ---- Notifications and doors (GameManager_doors.cpp) --------------------------------------
    // `about`: what a knock's notice is about (the panel's title and picture say it).
    void ShowNotificationPanel(const std::string& message = {},
                               NoticeAbout about = NoticeAbout::None);
    void CloseNotificationPanel();
    void OpenDoorPickPanel();
    void OpenDoorPanel();
    void CloseDoorPanel();
    void CloseDoorStartPlay();
    void dropOpenDoorPanel();
    void dropOpenDoor();
    void dropCloseDoorPanel();

    // The driven bus (BusPlayers[currentBus]) and its stop state, or null.
    engine::SceneObject* current_bus_object() const;
    class BusTrigger* current_bus_trigger() const;

    // Index of the last record of each mode: completing it opens nothing further.
    static constexpr int kLastCareerLevel = 19;
    static constexpr int kLastParkingLevel = 14;
    static constexpr double kNotificationSeconds = 4.0;  // a notice shows this long

  protected:
    void start() override;
    void update() override;

  private:
    void parking_start();
    void career_start();
    void free_start();
    void bus_gift(int level);
    void show_gift_ride();
    // Pays a completion reward a game stopped before the win panel still owes.
    void pay_owed_reward();
    void place_current_bus(const engine::Ref<engine::SceneObject>& spawn);
    void apply_traffic_rule();
    void set_dashboard(engine::Dashboard::Mode mode);
    void set_door(bool open);
    void watch_first_drive();
    // What StartGame does once the mission may begin (a free drive: at the first drive).
    void begin_mission();
    void refresh_hit_text();
    // A level or bus index of the stored values' view (shell/stored_values.h), kept inside a list
    // of `count` (a scene with fewer records or buses than the game has).
    static int stored_index(int stored, int count);
    // The record of the running mission's mode (parking or career), or null when the list has
    // none at that index.
    const MyLevels* career_record() const;
    const MyLevels* parking_record() const;
    void load_scene(int index);

    bool awaitingFirstDrive = false;
    bool begun = false;  // begin_mission has run
    // While paused the game stands practically still; resuming always runs it again. A hold (the
    // game stopped while a tip or an offer is on screen) is the panel's, not the pause's: it
    // lasts until the panel's button lets it go, and while it lasts the mission clock stands, even
    // at full time after a resume.
    bool paused = false;
    bool held = false;
    // Once a restart or the way home is under way, the scene change cannot be taken back: the
    // mission does not start under the loading cover, and the clock stays at 1, since the delayed
    // load counts game time.
    bool leavingScene = false;
    double lastKnockTime = 0;
    void set_time_scale(double scale);
    void leave_scene();
};

// The clock as the HUD shows it: "0:" and the whole seconds below a minute (halves to the even
// neighbour), "mm:ss" from a minute up; "0:0" once the time is below 0.
std::string mission_clock_text(float seconds);
