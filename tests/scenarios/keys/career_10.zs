# Keyboard only: career level 10: Zoo trip: children at Row 4, dropped at the zoo gate.
# Played by the arrow keys and clicks on the buttons shown, as a keyboard player does.
pref set levelComplete int 10
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 10
until scene 2 timeout 5
autoplay keys
expect active levelWinPanel
