# Keyboard only: career level 9: The principal: on foot across the school yard to collect the term's pay, then
# Played by the arrow keys and clicks on the buttons shown, as a keyboard player does.
pref set levelComplete int 9
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 9
until scene 2 timeout 5
autoplay keys
expect active levelWinPanel
