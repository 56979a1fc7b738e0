# Keyboard only: career level 6: New bus: on foot from the parked bus to the bus shop; buy the new bus.
# Played by the arrow keys and clicks on the buttons shown, as a keyboard player does.
pref set levelComplete int 6
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 6
until scene 2 timeout 5
autoplay keys
expect active levelWinPanel
