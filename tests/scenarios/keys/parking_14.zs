# Keyboard only: parking level 14: The school bay: down Avenue 3 into the bay, where the children get off.
# Played by the arrow keys and clicks on the buttons shown, as a keyboard player does.
pref set PlevelComplete int 14
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Parking_Selection
click Select_parking_Level 14
until scene 2 timeout 5
autoplay keys
expect active levelWinPanel
