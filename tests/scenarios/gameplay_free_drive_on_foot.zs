# A free drive: the clock waits for the accelerator, then counts down from 5:00. The player may
# stop, get out, walk about with the walking camera and the joystick, and get back in: the keys
# and the camera follow the player.
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Free_Mode_Selection
until scene 2 timeout 5
expect text levelnotext "Free Mode"
expect text gameTimer "05:00"
expect flag gameStart false
expect camera MainCamera
expect active mainController
expect unclickable inout
hold up 1
expect flag gameStart true
expect inactive startmission
hold space 4
until speed below 1 timeout 5
frames 2
expect clickable inout
click inout
expect active Driver
expect camera TPSCamera
expect active TPS_Canvas
expect inactive Vehicle_Canvas
hold down 1
click inout
expect inactive Driver
expect camera MainCamera
expect active Vehicle_Canvas
expect inactive TPS_Canvas
