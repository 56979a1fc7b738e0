# A fresh store: level 2 won in four moves, two more than its fewest. The best kept is four.
pref set mini_levels int 1
until scene 1 timeout 5
click mini_game
until scene 3 timeout 1
frames 1
expect pref mini_best_1 missing
expect inactive "LevelPanel/Level 2/best"
click select_Level 1
until scene 4 timeout 1
frames 1
expect text BestText "Par 2"
slide 2 4
slide 2 3
slide 1 3
slide 3 3
expect text MovesText "Moves 4"
frames 2
tapon Player
wait 3.05
expect active Level_Complete_panel
expect text ResultMoves "Moves 4"
expect inactive BestMark
expect pref mini_best_1 4
