# Keyboard only: career level 14: Breakdown: a broken bus on Avenue 3, towed to the mechanic.
# Played by the arrow keys and clicks on the buttons shown, as a keyboard player does.
pref set levelComplete int 14
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 14
until scene 2 timeout 5
autoplay keys
expect active levelWinPanel
