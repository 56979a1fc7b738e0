# Career level 6 starts on foot: during the intro the secondary camera shows the driver beside
# the parked bus; when it ends the walking camera and the joystick take over, the bus's controls
# stay off.
pref set levelComplete int 6
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 6
until scene 2 timeout 5
expect active startmission
expect camera SecCamera
expect active Driver
expect text gameTimer "02:30"
wait 10.1
expect inactive startmission
expect camera TPSCamera
expect active TPS_Canvas
expect inactive Vehicle_Canvas
