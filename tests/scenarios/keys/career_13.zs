# Keyboard only: career level 13: Emergency: an earthquake, a fire on the bus, a dash to the fire station.
# Played by the arrow keys and clicks on the buttons shown, as a keyboard player does.
pref set levelComplete int 13
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 13
until scene 2 timeout 5
autoplay keys
expect active levelWinPanel
