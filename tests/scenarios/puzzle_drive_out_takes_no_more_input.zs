# Once the car is tapped and drives out, the board is done: Undo, Reset and Hint pressed during
# the drive-out change nothing, and the win completes as it would untouched.
pref set mini_levels int 21
pref set mini_currentlevel int 4
until scene 1 timeout 5
click mini_game
until scene 3 timeout 1
click select_Level 4
until scene 4 timeout 1
expect text currLevelText "Level : 5"
slide 2 0
slide 3 0
slide 1 3
expect text MovesText "Moves 3"
tapon Player
wait 0.5
expect inactive hint
click Undo
click restartgmae
frames 2
expect scene 4
expect text MovesText "Moves 3"
wait 2.6
expect active Level_Complete_panel
expect text ResultMoves "Moves 3"
# Level 22: Reset during the drive-out no longer skips the panel and the level.
click back
until scene 3 timeout 5
click select_Level 21
until scene 4 timeout 1
expect text currLevelText "Level : 22"
slide 1 3
slide 2 0
slide 4 0
slide 5 3
slide 3 3
slide 2 3
tapon Player
wait 0.5
click restartgmae
frames 2
wait 2.6
expect active Level_Complete_panel
expect text currLevelText "Level : 22"
