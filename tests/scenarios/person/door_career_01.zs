# Career level 1 as a person plays it: the script drives to the first stop and presses OPEN DOOR
# itself; once the children are in, the arrow shows the way on, and the autoplayer taking over
# there plays the level to its end. The drop-off door at the school is pressed by the script too.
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
until active HUD/arrow/Glyph timeout 15
autoplay timeout 120
expect active levelWinPanel
expect event "career_complete0"
