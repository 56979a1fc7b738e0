# Keyboard only: career level 18: Late bus: out of the depot past the gate check, up Avenue 4 through the tunnel
# Played by the arrow keys and clicks on the buttons shown, as a keyboard player does.
pref set levelComplete int 18
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 18
until scene 2 timeout 5
autoplay keys
expect active levelWinPanel
