# Career level 15: driving onto one of the mines beside the route blows it up, holds the bus and
# fails the mission 3 s later with the mine's message, and 5 s after that the failure panel.
pref set levelComplete int 15
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 15
until scene 2 timeout 5
click StartGame
# The pick stop on the way holds the bus: the children board first.
driveto "CareerLevel15/Minefield/Mine3" timeout 120
click OpenDoorPanel
wait 8
driveto "CareerLevel15/Minefield/Mine3" timeout 120
until active prefailPanel timeout 4
expect text prefailtext "You ran over land mine"
until active levelFailPanel timeout 6
expect event "career_fail15"
expect pref levelComplete 15
