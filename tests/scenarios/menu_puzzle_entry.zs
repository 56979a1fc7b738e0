# The puzzle button hides both banners and opens the puzzle's level select.
until scene 1 timeout 5
expect ad banner-show
click mini_game
expect ad banner-hide
expect ad rect-hide
frames 1
expect scene 3
