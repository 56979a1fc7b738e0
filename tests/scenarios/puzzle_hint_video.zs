# options: --ads manual
# The hint button on a later level shows a rewarded video; the hint comes with the reward.
# Going back to the level select, then home, turns the screen back to landscape.
until scene 1 timeout 5
click mini_game
until scene 3 timeout 1
pref set mini_levels int 1
click mainmenu
until scene 1 timeout 3
expect orientation landscape-left
click mini_game
until scene 3 timeout 1
expect clickable select_Level 1
click select_Level 1
until scene 4 timeout 1
expect flag HintMode false
click watchvideo
expect ad rewarded 3
frames 10
expect flag HintMode false
reward
until flag HintMode true timeout 1
# The hint moves block 1 down to row 3.
expect board ".....c..a..cxxa..cb.a...b..........."
slide 1 3
expect board ".....c.....cxx...cb.a...b.a.....a..."
expect flag HintMode true
click pasuepanel
expect timescale 0
click home
expect timescale 1
until scene 1 timeout 3
expect orientation landscape-left
