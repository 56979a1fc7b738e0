# Keyboard only: career level 2: Rain: coins along Row 3, a pick stop, the school from the north.
# Played by the arrow keys and clicks on the buttons shown, as a keyboard player does.
pref set levelComplete int 2
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 2
until scene 2 timeout 5
autoplay keys
expect active levelWinPanel
