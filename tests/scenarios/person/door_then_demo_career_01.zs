# Career level 1: the player presses OPEN DOOR at the first stop and, while the children walk in,
# lets the autoplayer take over (as F9 does): it carries on from there to the school and the end.
pref set levelComplete int 0
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 0
until scene 2 timeout 5
until clickable StartGame timeout 15
click StartGame
driveto CareerLevel0/Route/Checkpoint1 timeout 60
driveto CareerLevel0/Stop1/Trigger timeout 60
until clickable OpenDoorPanel timeout 10
click OpenDoorPanel
frames 10
autoplay timeout 120
expect active levelWinPanel
