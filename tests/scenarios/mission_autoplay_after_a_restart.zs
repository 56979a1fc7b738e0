# The autoplayer started right after a result panel's restart waits for the new mission scene and
# plays it, as it does after the pause's restart under the loading cover.
pref set levelComplete int 13
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 13
until scene 2 timeout 5
click StartGame
until active levelFailPanel timeout 130
click Restart
autoplay
expect active levelWinPanel
click PausePress
click PauseRestart
autoplay
expect active levelWinPanel
expect event "career_complete13"
