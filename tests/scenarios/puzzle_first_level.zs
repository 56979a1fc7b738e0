# A fresh install opens the puzzle from the menu and plays level 1 as its hint guides: the hinted
# block onto its ghost, then a tap on the car once the exit row is clear. The level-complete
# panel follows 3 s after the tap, with the game stopped and level 2 open.
until scene 1 timeout 5
click mini_game
until scene 3 timeout 1
expect orientation portrait
expect pref mini_totalLevel 29
expect clickable select_Level 0
expect unclickable select_Level 1
expect active "LevelPanel/Level 2/lock"
expect inactive "LevelPanel/Level 1/lock"
click select_Level 0
until scene 4 timeout 1
until flag HintMode true timeout 1
expect text currLevelText "Level : 1"
expect board "..........a.xx..a.....b.....b......."
expect inactive Glow
expect text FirstLevelTip "Drag a block along its length"
# The hint: block 1 up to row 0.
slide 1 0
expect board "....a.....a.xx........b.....b......."
expect active Glow
expect text FirstLevelTip "Tap your car to drive out"
expect active line
tapon Player
wait 2.9
expect inactive Level_Complete_panel
expect pref mini_currentlevel 1
expect pref mini_levels 1
wait 0.15
expect active Level_Complete_panel
expect timescale 0
click next_level
frames 3
expect scene 4
expect timescale 1
expect text currLevelText "Level : 2"
expect inactive FirstLevelTip
expect flag HintMode false
