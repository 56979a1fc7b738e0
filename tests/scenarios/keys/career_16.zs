# Keyboard only: career level 16: Rounds: a pick, a drop at Row 3 where driving resumes, then park in the depot.
# Played by the arrow keys and clicks on the buttons shown, as a keyboard player does.
pref set levelComplete int 16
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 16
until scene 2 timeout 5
autoplay keys
expect active levelWinPanel
