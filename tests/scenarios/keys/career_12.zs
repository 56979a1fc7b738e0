# Keyboard only: career level 12: Night run: under the street lights, a stop on Row 2, the school from the north.
# Played by the arrow keys and clicks on the buttons shown, as a keyboard player does.
pref set levelComplete int 12
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 12
until scene 2 timeout 5
autoplay keys
expect active levelWinPanel
