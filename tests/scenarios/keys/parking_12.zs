# Keyboard only: parking level 12: Kerbside at the school: up Avenue 2 to the spot by the school's wall.
# Played by the arrow keys and clicks on the buttons shown, as a keyboard player does.
pref set PlevelComplete int 12
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Parking_Selection
click Select_parking_Level 12
until scene 2 timeout 5
autoplay keys
expect active levelWinPanel
