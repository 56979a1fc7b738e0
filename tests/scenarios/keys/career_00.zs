# Keyboard only: career level 0: First school run: three children at Maple Homes, then the school.
# Played by the arrow keys and clicks on the buttons shown, as a keyboard player does.
pref set levelComplete int 0
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 0
until scene 2 timeout 5
autoplay keys
expect active levelWinPanel
