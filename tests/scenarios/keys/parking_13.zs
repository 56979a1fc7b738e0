# Keyboard only: parking level 13: The depot: along Row 1, in through the gate, to the finish in the yard.
# Played by the arrow keys and clicks on the buttons shown, as a keyboard player does.
pref set PlevelComplete int 13
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Parking_Selection
click Select_parking_Level 13
until scene 2 timeout 5
autoplay keys
expect active levelWinPanel
