# Keyboard only: parking level 6: Into a bay: back the bus into the bay at the end of the lane.
# Played by the arrow keys and clicks on the buttons shown, as a keyboard player does.
pref set PlevelComplete int 6
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Parking_Selection
click Select_parking_Level 6
until scene 2 timeout 5
autoplay keys
expect active levelWinPanel
