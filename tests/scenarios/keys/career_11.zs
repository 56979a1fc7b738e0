# Keyboard only: career level 11: Dino park: Maple Homes, then east along Row 1 to the dino park (the clock stops
# Played by the arrow keys and clicks on the buttons shown, as a keyboard player does.
pref set levelComplete int 11
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 11
until scene 2 timeout 5
autoplay keys
expect active levelWinPanel
