# The puzzle's level select, opened from the menu on a fresh install.
until scene 1 timeout 10
click mini_game
until scene 3 timeout 10
expect text "Canvas/More medium/Text" "Medium\nNo. 1"
