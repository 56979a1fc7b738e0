# Free drive arms its 300 s but runs no clock until the player first presses the accelerator:
# neither START on its card nor any other button is a drive.
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Free_Mode_Selection
until scene 2 timeout 5
expect text levelnotext "Free Mode"
expect event "free_start1"
expect active startmission
wait 5
expect flag gameStart false
expect text gameTimer "05:00"
tapon StartButton
wait 1
expect inactive startmission
expect flag gameStart false
click PausePress
click ResumePress
wait 3
expect flag gameStart false
expect text gameTimer "05:00"
hold up 1
expect flag gameStart true
wait 1.5
expect text gameTimer "04:57"
