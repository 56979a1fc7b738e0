# More boards: each band's button opens its next numbered board; a win counts in the band's own
# record, and Next opens the band's following board.
until scene 1 timeout 5
click mini_game
until scene 3 timeout 1
expect text "Canvas/More easy/Text" "Easy\nNo. 1"
click select_Endless 0
until scene 4 timeout 30
expect text currLevelText "Easy No. 1"
expect board "...a.....abbxx.c...ddce.ffgge..hhh.."
slide 5 2
slide 7 4
slide 8 0
slide 3 4
slide 1 2
slide 2 0
slide 1 0
slide 5 0
tapon Player
wait 3.1
expect active Level_Complete_panel
expect pref mini_endless_easy 1
click next_level
until scene 3 timeout 5
until scene 4 timeout 30
expect text currLevelText "Easy No. 2"
expect board "a.bb..a.c.d.xxc.d...e.ff..e..g..hhhg"
# Back in the level select the band's button shows the board that comes next.
click pasuepanel
click back
until scene 3 timeout 5
expect text "Canvas/More easy/Text" "Easy\nNo. 2"
# The catalogue's own progress is untouched: level 2 is still locked.
expect unclickable select_Level 1
