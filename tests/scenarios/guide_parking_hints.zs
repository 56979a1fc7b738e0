# The first parking levels of a fresh install: the first says how to drive (a key puts the hint
# away once it has been up long enough to read: a steering tap at once leaves it up) and to stop
# in the box; the first bay to back into says how. Each is stored as shown, and shown once.
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Parking_Selection
click Select_parking_Level 0
until scene 2 timeout 5
until clickable StartGame timeout 15
click StartGame
until active FirstRunGuide/GuideHint timeout 2
expect text GuideText "Hold ↑ or GO to drive"
key left down
frames 2
key left up
expect active FirstRunGuide/GuideHint
wait 2
key down down
frames 2
key down up
expect inactive FirstRunGuide/GuideHint
autoplay keys timeout 300
expect active levelWinPanel
expect pref GuideDrive 1
expect pref GuideStopBox 1
expect pref GuideOpenDoor missing
expect pref GuideBackIn missing
click Home
until scene 1 timeout 5
pref set PlevelComplete int 6
click PlayPressed
click SelectTruck
click Parking_Selection
click Select_parking_Level 6
until scene 2 timeout 5
until clickable StartGame timeout 15
click StartGame
wait 2
expect inactive FirstRunGuide/GuideHint
driveto ParkingLevel6/Route/Checkpoint1 timeout 60
until active FirstRunGuide/GuideHint timeout 10
expect text GuideText "Back in: hold ↓"
expect pref GuideBackIn 1
# Shown once: the level played again from the start wins without it.
click PausePress
click PauseRestart
until scene 2 timeout 5
frames 2
until clickable StartGame timeout 15
click StartGame
driveto ParkingLevel6/Route/Checkpoint1 timeout 60
wait 3
expect inactive FirstRunGuide/GuideHint
