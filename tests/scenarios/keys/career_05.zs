# Keyboard only: career level 5: Wash day: a brush gate on Row 3, then the car wash; paid and washed, done.
# Played by the arrow keys and clicks on the buttons shown, as a keyboard player does.
pref set levelComplete int 5
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 5
until scene 2 timeout 5
autoplay keys
expect active levelWinPanel
