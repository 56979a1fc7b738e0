# A restart from the pause waits a second under the loading cover; the mission's own start (the
# accelerator in a free drive, the end of a career intro) must not cancel it: a new scene 2 comes.
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Free_Mode_Selection
until scene 2 timeout 5
click PausePress
click PauseRestart
key up down
wait 0.5
expect flag gameStart false
until inactive LoadingPanel timeout 1
key up up
frames 1
expect scene 2
expect inactive levelPausePanel
click PausePress
click PauseHome
until scene 1 timeout 2
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 0
until scene 2 timeout 5
wait 9.3
click PausePress
click PauseRestart
wait 0.9
expect active LoadingPanel
expect flag gameStart false
until inactive LoadingPanel timeout 0.5
frames 1
expect scene 2
expect active startmission
