# options: --ads none
# With no video to be had, Hint says so instead of doing nothing; while a hint shows the next
# move the button is not offered at all.
pref set mini_levels int 3
pref set mini_currentlevel int 2
until scene 1 timeout 5
click mini_game
until scene 3 timeout 1
click select_Level 2
until scene 4 timeout 1
expect inactive VideoNotice
click watchvideo
expect active VideoNotice
expect flag HintMode false
wait 2.1
expect inactive VideoNotice
# Level 1 starts guided: the hint already shows, so the button is not offered.
click pasuepanel
click back
until scene 3 timeout 5
click select_Level 0
until scene 4 timeout 1
until flag HintMode true timeout 1
frames 1
expect inactive hint
