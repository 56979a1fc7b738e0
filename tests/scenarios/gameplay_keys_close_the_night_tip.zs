# The night run's tip stops the game until its OK is pressed: Return presses it.
pref set levelComplete int 12
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 12
until scene 2 timeout 5
until active NightTips timeout 30
expect timescale 0
key return down
key return up
frames 2
expect inactive NightTips
expect timescale 1
