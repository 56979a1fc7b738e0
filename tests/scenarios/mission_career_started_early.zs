# The intro's start button begins the mission at once; the scheduled start at 10 s then does
# nothing more (it would bring the statement's panel down a second time, and the controls).
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 0
until scene 2 timeout 5
wait 3
click StartGame
expect flag gameStart true
expect inactive startmission
expect active mainController
wait 8
expect flag gameStart true
expect active mainController
