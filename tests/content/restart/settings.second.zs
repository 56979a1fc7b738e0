# The next start of the game applies the stored settings.
until scene 1 timeout 5
frames 1
expect pref sound 0.0
expect pref music 0.0
expect pref control 0
expect pref quality 4
expect pref onstart 1.0
expect volume 0
click OnSettingsPressed
expect active soundOnbtn
expect inactive soundOFfbtn
expect active musicOnbtn
expect inactive musicOffbtn
