# A fresh install's first career mission: the intro shows the mission statement for 10 s with the
# clock stopped, then the mission begins.
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 0
until scene 2 timeout 5
expect flag career true
expect text levelnotext "Level  1"
expect event "career_start0"
expect active startmission
expect inactive mainController
expect flag gameStart false
expect flag winOrlose false
expect flag opened false
expect flag dropopened false
expect flag stopDone false
wait 9.5
expect flag gameStart false
expect active startmission
wait 0.6
expect flag gameStart true
expect inactive startmission
expect active mainController
