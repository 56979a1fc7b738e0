# Another start: a longer win never lowers the best of two, and the mark stays.
expect pref mini_best_1 2
until scene 1 timeout 5
click mini_game
until scene 3 timeout 1
frames 1
expect active "LevelPanel/Level 2/best"
click select_Level 1
until scene 4 timeout 1
frames 1
slide 2 4
slide 2 3
slide 1 3
slide 3 3
frames 2
tapon Player
wait 3.05
expect text ResultMoves "Moves 4"
expect inactive BestMark
expect pref mini_best_1 2
click back
until scene 3 timeout 1
frames 1
expect active "LevelPanel/Level 2/best"
