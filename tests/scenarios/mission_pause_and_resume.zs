# Pausing stands the game practically still (time scale 1e-7, not 0): the clock keeps its time
# while the panel's buttons still work; resuming gives time and sound back.
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Free_Mode_Selection
until scene 2 timeout 5
expect text gameTimer "05:00"
hold up 1.5
expect flag gameStart true
click PausePress
expect timescale 0.0000001
expect active levelPausePanel
expect volume 0
expect ad rect-show
expect ad interstitial
expect text gameTimer "04:58"
wait 20
expect text gameTimer "04:58"
click ResumePress
expect timescale 1
expect volume 1
expect inactive levelPausePanel
wait 2
expect text gameTimer "04:56"
click PausePress
click PauseHome
expect active LoadingPanel
expect timescale 1
wait 0.9
expect scene 2
until scene 1 timeout 0.3
