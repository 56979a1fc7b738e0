// The settings panel (sound, music, controls, quality), the quit dialog, the two web links and
// sharing the game.
#include "platform/core/engine.h"
#include "shell/MainMeny.h"
#include "shell/pref_keys.h"
#include "shell/stored_values.h"

namespace {
constexpr int kLowQuality = 0;
constexpr int kMediumQuality = 2;
constexpr int kHighQuality = 4;

// An unset reference is skipped, so a scene may leave out a panel or button.
void show(const engine::Ref<engine::SceneObject>& o, bool active) {
    if (o) o->set_active(active);
}

void mark(const engine::Ref<engine::Image>& image, const engine::Picture& picture) {
    if (image) image->picture = picture;
}
}  // namespace

// The rectangular banner takes the plain one's place while the panel is open; SettingsCLosed swaps
// them back, so the two must change together.
void MainMeny::OnSettingsPressed() {
    show(settingPanel, true);
    engine().ads().hide_banner();
    engine().ads().show_rect_banner();
}

void MainMeny::SettingsCLosed() {
    show(settingPanel, false);
    engine().ads().hide_rect_banner();
    engine().ads().show_banner();
}

// The button left showing is the one for the opposite action: with sound on, only the off button
// can be pressed. checksound rebuilds the same pairing from the store at menu start.
void MainMeny::SoundOn() {
    engine().audio().volume = 1;
    engine().prefs().set_float(keys::sound, 1.0f);
    show(soundOFfbtn, true);
    show(soundOnbtn, false);
}

void MainMeny::SoundOff() {
    engine().audio().volume = 0;
    engine().prefs().set_float(keys::sound, 0.0f);
    show(soundOFfbtn, false);
    show(soundOnbtn, true);
}

void MainMeny::musicOn() {
    set_music_volume(1);
    engine().prefs().set_float(keys::music, 1.0f);
    show(musicOffbtn, true);
    show(musicOnbtn, false);
}

void MainMeny::musicoff() {
    set_music_volume(0);
    engine().prefs().set_float(keys::music, 0.0f);
    show(musicOffbtn, false);
    show(musicOnbtn, true);
}

// Sets only the two sources; saving the choice is left to the callers, so checksound can apply a
// stored value without writing it again.
void MainMeny::set_music_volume(float volume) {
    if (mainmenumusic1) mainmenumusic1->volume = volume;
    if (mainmenumusic2) mainmenumusic2->volume = volume;
}

// The menu start passes the stored value back in to draw the marks. The value is kept as given: 2
// stays 2 in the store, though it is marked like 1.
void MainMeny::select_control(int value) {
    auto& prefs = engine().prefs();
    prefs.set_int(keys::control, value);
    // Any value but 0 drives with the touch buttons, so it is marked as buttons.
    const bool buttons = prefs.get_int(keys::control) != 0;
    mark(steeringcontrol, buttons ? unselect : select);
    mark(buttoncontrol, buttons ? select : unselect);
}

void MainMeny::Select_Quality(int value) {
    auto& prefs = engine().prefs();
    prefs.set_int(keys::quality, value);
    // Marks and engine level follow what the store now holds, not the argument.
    const int stored = prefs.get_int(keys::quality);
    // Other levels are still handed to the engine, with the marks left as they were.
    if (stored == kLowQuality || stored == kMediumQuality || stored == kHighQuality) {
        mark(lowquality, stored == kLowQuality ? select : unselect);
        mark(medquality, stored == kMediumQuality ? select : unselect);
        mark(highquality, stored == kHighQuality ? select : unselect);
    }
    engine().device().set_quality_level(stored);
}

void MainMeny::checksound() {
    auto& prefs = engine().prefs();
    // Only the first start finds no marker key, and then both volumes are set to full. This must
    // come before the reads below; later starts skip it and so keep the player's choice.
    if (!prefs.has_key(keys::onstart)) {
        prefs.set_float(keys::onstart, 1.0f);
        prefs.set_float(keys::music, 1.0f);
        prefs.set_float(keys::sound, 1.0f);
    }
    // The stored number serves as a switch: a result of 0.5 counts as on and plays at 1.
    const bool music = stored_values::volume(prefs, keys::music) != 0.0f;
    set_music_volume(music ? 1.0f : 0.0f);
    show(musicOffbtn, music);
    show(musicOnbtn, !music);
    const bool sound = stored_values::volume(prefs, keys::sound) != 0.0f;
    engine().audio().volume = sound ? 1.0f : 0.0f;
    show(soundOFfbtn, sound);
    show(soundOnbtn, !sound);
}

// Uses the same banner swap as the settings panel, undone by QuitNo.
void MainMeny::QuitPressed() {
    show(quitPanel, true);
    engine().ads().hide_banner();
    engine().ads().show_rect_banner();
}

void MainMeny::QuitYes() {
    engine().device().quit();
}

void MainMeny::QuitNo() {
    show(quitPanel, false);
    engine().ads().hide_rect_banner();
    engine().ads().show_banner();
}

void MainMeny::PrivacyPolicy() {
    engine().device().open_url(ZEPHYRAN_PRIVACY_URL);
}

void MainMeny::MoreGames() {
    engine().device().open_url(ZEPHYRAN_MORE_GAMES_URL);
}

void MainMeny::OnAndroidTextSharingClick() {
    start_sequence(ShareAndroidText());
}

// The component must outlive the wait, because `subject` and `body` are read from it only when the
// sequence resumes at the end of the frame.
engine::Sequence MainMeny::ShareAndroidText() {
    co_await engine::end_of_frame{};
    // The message goes as the subject and the store page as the text; whether anything was
    // shared is not reported back.
    engine().share().share_text(subject, "TITLE", body);
}
