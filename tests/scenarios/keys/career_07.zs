# Keyboard only: career level 7: Home time: children at the school, home to Maple Homes.
# Played by the arrow keys and clicks on the buttons shown, as a keyboard player does.
pref set levelComplete int 7
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 7
until scene 2 timeout 5
autoplay keys
expect active levelWinPanel
