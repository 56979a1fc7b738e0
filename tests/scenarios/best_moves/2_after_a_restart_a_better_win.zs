# The same store after the game was closed: the best of four is still there; a win in two, the
# fewest, replaces it and marks the level.
expect pref mini_best_1 4
until scene 1 timeout 5
click mini_game
until scene 3 timeout 1
frames 1
expect inactive "LevelPanel/Level 2/best"
click select_Level 1
until scene 4 timeout 1
frames 1
slide 1 3
slide 3 3
frames 2
tapon Player
wait 3.05
expect text ResultMoves "Moves 2"
expect active BestMark
expect pref mini_best_1 2
click back
until scene 3 timeout 1
frames 1
expect active "LevelPanel/Level 2/best"
