# The settings panel swaps the banners; every switch is stored the moment it is pressed.
until scene 1 timeout 5
expect ad banner-show
click OnSettingsPressed
expect active settingPanel
expect ad banner-hide
expect ad rect-show
click SoundOff
expect volume 0
expect pref sound 0.0
expect active soundOnbtn
expect inactive soundOFfbtn
click SoundOn
expect volume 1
expect pref sound 1.0
expect inactive soundOnbtn
expect active soundOFfbtn
click musicoff
expect pref music 0.0
expect active musicOnbtn
expect inactive musicOffbtn
click musicOn
expect pref music 1.0
expect active musicOffbtn
click select_control 0
expect pref control 0
click select_control 1
expect pref control 1
click Select_Quality 2
expect pref quality 2
click Select_Quality 4
expect pref quality 4
click SettingsCLosed
expect inactive settingPanel
expect ad rect-hide
expect ad banner-show
