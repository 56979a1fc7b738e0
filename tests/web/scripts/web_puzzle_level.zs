# The puzzle's first level on screen, for the page's own tests to play by touch.
until scene 1 timeout 5
click mini_game
until scene 3 timeout 1
click select_Level 0
until scene 4 timeout 1
frames 2
