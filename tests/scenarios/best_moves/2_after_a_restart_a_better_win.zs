# The same store after the game was closed: the best of four is still there; a win in two, the
# fewest, replaces it and marks the level. The fewest possible reads as par, the player's own
# record as their best.
expect pref mini_best_1 4
until scene 1 timeout 5
click mini_game
until scene 3 timeout 1
frames 1
expect inactive "LevelPanel/Level 2/best"
expect text "LevelPanel/Level 2/own" "Best 4"
expect inactive "LevelPanel/Level 3/own"
click select_Level 1
until scene 4 timeout 1
frames 1
expect text BestText "Par 2"
expect text OwnBestText "Your best 4"
slide 1 3
slide 3 3
frames 2
tapon Player
wait 3.05
expect text ResultMoves "Moves 2"
expect active BestMark
expect text BestMark "★ Fewest moves!"
expect pref mini_best_1 2
click back
until scene 3 timeout 1
frames 1
expect active "LevelPanel/Level 2/best"
expect text "LevelPanel/Level 2/own" "Best 2"
