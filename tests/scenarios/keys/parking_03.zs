# Keyboard only: parking level 3: A gentle slalom: the lane swings left and right.
# Played by the arrow keys and clicks on the buttons shown, as a keyboard player does.
pref set PlevelComplete int 3
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Parking_Selection
click Select_parking_Level 3
until scene 2 timeout 5
autoplay keys
expect active levelWinPanel
