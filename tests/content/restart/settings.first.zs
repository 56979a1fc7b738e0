# Sound and music off, steering wheel, high quality; then the player quits.
until scene 1 timeout 5
frames 1
click OnSettingsPressed
click SoundOff
click musicoff
click select_control 0
click Select_Quality 4
click SettingsCLosed
click QuitPressed
click QuitYes
