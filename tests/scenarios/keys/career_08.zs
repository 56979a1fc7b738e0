# Keyboard only: career level 8: After school: drop at the school (the mission goes on), back to the driving
# Played by the arrow keys and clicks on the buttons shown, as a keyboard player does.
pref set levelComplete int 8
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 8
until scene 2 timeout 5
autoplay keys
expect active levelWinPanel
