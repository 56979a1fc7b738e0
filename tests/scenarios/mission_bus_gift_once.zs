# The first career start at the third level moves the player on to the next bus, once per
# installation: a restart of the same level leaves the selected bus alone.
pref set levelComplete int 2
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 2
until scene 2 timeout 5
expect text levelnotext "Level  3"
expect pref Onceinlife 1
expect pref Truck 1
click StartGame
expect inactive startmission
click PausePress
click PauseRestart
wait 0.9
expect inactive startmission
wait 0.2
expect scene 2
expect active startmission
expect flag gameStart false
expect pref Onceinlife 1
expect pref Truck 1
