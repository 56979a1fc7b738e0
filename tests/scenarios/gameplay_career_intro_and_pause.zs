# A career mission opens on its intro: the mission statement over the secondary camera, the
# clock stopped and no driving controls. START begins at once; the pause panel holds the game and
# offers the control schemes.
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 0
until scene 2 timeout 5
expect text levelnotext "Level  1"
expect active startmission
expect camera SecCamera
expect inactive mainController
expect flag gameStart false
wait 3
click StartGame
expect inactive startmission
expect active mainController
expect flag gameStart true
expect camera MainCamera
click setstering
expect pref control 0
expect active steeringicon
expect inactive buttonicon
expect active "Vehicle_Canvas/mainController/SteeringWheel"
click setbuttons
expect pref control 1
expect active buttonicon
click PausePress
expect active levelPausePanel
expect timescale 0.0000001
click Levelarrows
expect inactive arrow
click ResumePress
expect inactive levelPausePanel
expect timescale 1
