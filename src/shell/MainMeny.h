#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/audio.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/picture.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui.h"

// The main menu (scene 1): one controller over panels shown and hidden in turn. The main panel
// leads to the garage, the garage to the mode choice, the mode to a level list or straight to the
// gameplay scene; the settings, the quit dialog, the two web links, sharing and the entry to the
// puzzle hang off the main panel.
//
// Definitions by concern: MainMeny.cpp (menu start, panels, modes, level lists),
// MainMeny_garage.cpp (buses, purchases, rewarded videos), MainMeny_settings.cpp (settings,
// quitting, links, sharing).
class MainMeny : public engine::Component {
  public:
    // ---- Process-wide ------------------------------------------------------------------------
    // Driving mode read by the gameplay scene: parking when `Parking`, career when `career`,
    // free drive when neither. The menu sets at most one and clears both at every start. They
    // are the shell's state that missions read (shell_state.h).
    static bool& career;
    static bool& Parking;
    // The free-mode video prompt of the menu on show, so a reward can reach it from the service.
    static engine::Ref<engine::SceneObject> Freemodewatchvideo;
    static void reset_process_state();
    // Applies an earned rewarded video of kind 1 (prompt removed) or 2 (500 coins).
    static void apply_reward(engine::Engine& engine, int kind);

    // ---- Panels, modes and level lists -------------------------------------------------------
    engine::Ref<engine::SceneObject> MainPanel, busPanel, Modepanel, LevelPanel, ParkingLevelPanel,
        loadingPanel;
    // Child 1 of each button is its lock mark.
    std::vector<engine::Ref<engine::SceneObject>> LevelButtons, PLevelButtons;
    int levelLock = 0;
    int PlevelLock = 0;
    engine::Picture Selectedlevel;  // given to the button of the highest open level

    void PlayPressed();
    void TruckBack();
    void Pick_And_Drop_Selection();
    void Parking_Selection();
    void Free_Mode_Selection();
    void Select_Level(int level);
    void Select_parking_Level(int level);
    void LevelBack();
    void LoadLevel(int truck);
    void Level_Panel();
    void mini_game();
    void LevelSelectionFilm();
    void LevelSelectionFilm2();

    // ---- Garage ------------------------------------------------------------------------------
    std::vector<engine::Ref<engine::SceneObject>> Buses, selectedImages, busStatsImage;
    std::vector<int> busPrice;
    std::vector<bool> busLock;  // the bus-lock record in memory: true = owned
    engine::Ref<engine::SceneObject> btnSelect, btnPurchase, outofCashPanel;
    engine::Ref<engine::Text> priceText, cashText;
    int currentBus = 0;
    int Cash = 0;
    engine::Ref<engine::SceneObject> Freemodewatchvideo2;
    // The career list's bus choices (`LoadLevel` k), one per bus: open for owned buses, the stored
    // "Truck" marked with `select`.
    std::vector<engine::Ref<engine::SceneObject>> LoadLevelButtons;

    void Spawn(int a);
    void UpdateButton();
    void Next();
    void Prev();
    void PurchasePlane();
    void SelectTruck();
    void unlockbus();
    void PurchasePlaneGameplay();
    void watch_Video();
    void watch_Video_coins();
    // Shown for a while when a video button is pressed and no video can be had.
    engine::Ref<engine::SceneObject> VideoNotice;
    static constexpr double kVideoNoticeSeconds = 2.0;
    void HideVideoNotice();

    // ---- Settings, quitting, links, sharing --------------------------------------------------
    engine::Ref<engine::SceneObject> settingPanel, quitPanel;
    engine::Ref<engine::SceneObject> soundOnbtn, soundOFfbtn, musicOnbtn, musicOffbtn;
    engine::Ref<engine::AudioSource> mainmenumusic1, mainmenumusic2;
    engine::Ref<engine::Image> steeringcontrol, buttoncontrol;
    engine::Ref<engine::Image> lowquality, medquality, highquality;
    engine::Picture select, unselect;
    std::string subject =
        "Hey I am playing this awesome new game called ZEPHYRAN,do give it try and enjoy \n";
    std::string body = ZEPHYRAN_STORE_URL;

    void OnSettingsPressed();
    void SettingsCLosed();
    void SoundOn();
    void SoundOff();
    void musicOn();
    void musicoff();
    void select_control(int value);
    void Select_Quality(int value);
    void checksound();
    void QuitPressed();
    void QuitYes();
    void QuitNo();
    void PrivacyPolicy();
    void MoreGames();
    void OnAndroidTextSharingClick();
    engine::Sequence ShareAndroidText();

  protected:
    void start() override;
    void update() override;

  private:
    void start_mission_loading();
    // Asks for a rewarded video of `kind`, or says that none can be had.
    void ask_for_video(int kind);
    double video_notice_left_ = 0;
    void build_level_list(std::vector<engine::Ref<engine::SceneObject>>& buttons, int& lock,
                          std::string_view key);
    // Unlocks bus k in the stored record, then takes the record back into `busLock`.
    void unlock_bus(int k);
    // Enters bus k in the stored record (a caller's transaction may hold it with other writes);
    // show_unlocks then shows what the store holds.
    void store_unlock(int k);
    void show_unlocks();
    void load_bus_lock();
    std::vector<bool> initialBusLock;  // `busLock` as the scene set it, before any record is read
    void refresh_bus_choices();
    bool owns(int bus) const;
    void set_music_volume(float volume);
    void log_line(const std::string& line);
};
