# After a restart the best is still shown. A slower replay earns two stars, says why, and leaves
# the best of three on the level's button; a parking win shows on the parking list alone.
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
frames 1
expect text "LevelPanel/Level 0/Stars" "★★★"
click Select_Level 0
until scene 2 timeout 5
until clickable StartGame timeout 15
click StartGame
wait 75
autoplay keys timeout 300
until active levelWinPanel timeout 10
expect text levelWinPanel/Card/Stars "★★☆"
expect text levelWinPanel/Card/StarsMissed "Took 2:46 of 3:00"
expect pref CareerStars0 3
click Home
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Parking_Selection
frames 1
expect inactive "ParkingLevelPanel/Level 0/Stars"
click Select_parking_Level 0
until scene 2 timeout 5
autoplay keys timeout 300
until active levelWinPanel timeout 10
expect pref ParkingStars0 3
click Home
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Parking_Selection
frames 1
expect text "ParkingLevelPanel/Level 0/Stars" "★★★"
click ParkingBack
click Pick_And_Drop_Selection
frames 1
expect text "LevelPanel/Level 0/Stars" "★★★"
