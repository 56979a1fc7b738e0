# Keyboard only: career level 3: Board at the depot: the children get on in the yard, out through the gate, the
# Played by the arrow keys and clicks on the buttons shown, as a keyboard player does.
pref set levelComplete int 3
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 3
until scene 2 timeout 5
autoplay keys
expect active levelWinPanel
