# options: --ads manual
# Reset would throw away a hint a video paid for, so it asks first: keeping the hint (or Escape)
# leaves the board and the hint as they were; resetting anyway starts the level again without
# it. With no paid hint Reset starts again at once, and so it does on level 1, whose guided
# start costs nothing.
pref set mini_levels int 3
pref set mini_currentlevel int 2
until scene 1 timeout 5
click mini_game
until scene 3 timeout 1
click select_Level 2
until scene 4 timeout 1
slide 3 0
expect text MovesText "Moves 1"
click watchvideo
expect ad rewarded 3
reward
until flag HintMode true timeout 1
click restartgmae
frames 1
expect active ResetConfirm
expect text PopupCanvas/ResetConfirm/Question "Reset and lose the hint?"
click keep_hint
frames 1
expect inactive ResetConfirm
expect flag HintMode true
expect text MovesText "Moves 1"
# Escape answers as "Keep hint" does.
click restartgmae
frames 1
expect active ResetConfirm
key escape down
key escape up
frames 1
expect inactive ResetConfirm
expect flag HintMode true
# The pause panel's Restart asks the same, over the panel, which stays while the hint is kept.
click pasuepanel
click Restart
frames 1
expect active ResetConfirm
expect active PausePanel
click keep_hint
frames 1
expect inactive ResetConfirm
expect active PausePanel
expect flag HintMode true
expect text MovesText "Moves 1"
click Resume
expect timescale 1
# Reset anyway: the level again, no hint.
click restartgmae
frames 1
click reset_and_lose_hint
frames 2
expect scene 4
expect inactive ResetConfirm
expect flag HintMode false
expect board "............xx..cd....cd....ab....ab"
# No hint now: Reset asks nothing.
slide 3 0
click restartgmae
frames 2
expect inactive ResetConfirm
expect text MovesText "Moves 0"
# Another paid hint, and Restart from the pause panel anyway: the level runs again, unpaused.
click watchvideo
reward
until flag HintMode true timeout 1
click pasuepanel
click Restart
frames 1
click reset_and_lose_hint
frames 2
expect scene 4
expect flag HintMode false
expect inactive PausePanel
expect timescale 1
# Level 1's guided start was free: nothing to lose.
click pasuepanel
click back
until scene 3 timeout 5
click select_Level 0
until scene 4 timeout 1
until flag HintMode true timeout 1
click restartgmae
frames 2
expect inactive ResetConfirm
expect scene 4
