# The way home from the pause waits a second under the loading cover. Neither the accelerator
# pressed in that second (a free drive's first drive) nor the end of a career intro may start
# the mission under the cover or keep the player from the menu.
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Free_Mode_Selection
until scene 2 timeout 5
click PausePress
click PauseHome
key up down
wait 0.5
expect active LoadingPanel
expect flag gameStart false
until scene 1 timeout 1
key up up
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 0
until scene 2 timeout 5
wait 9.3
expect active startmission
click PausePress
click PauseHome
wait 0.9
expect active LoadingPanel
expect flag gameStart false
until scene 1 timeout 0.5
