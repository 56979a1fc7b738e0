# The daily board: Daily in the level select opens the day's board (made from the date, the same
# on every machine), played like a catalogue level; its win adds the day to the player's streak
# of days in a row, and the level select says so.
pref set mini_daily_solved int 20818
pref set mini_daily_streak int 4
until scene 1 timeout 5
click mini_game
until scene 3 timeout 1
expect text "Canvas/DailyButton/Text" "Daily 01-01  new  •  streak 4"
click select_Daily
until scene 4 timeout 30
expect text currLevelText "Daily 2027-01-01"
expect board ".aabb...cdd.xxce....ceffgghhij..kkij"
expect text BestText "Best 15"
slide 1 0
slide 3 0
slide 4 4
slide 5 1
slide 6 0
slide 9 2
slide 10 2
slide 8 4
slide 5 3
slide 11 4
slide 3 3
slide 2 2
slide 4 0
slide 9 0
slide 10 0
tapon Player
wait 3.1
expect active Level_Complete_panel
expect pref mini_daily_solved 20819
expect pref mini_daily_streak 5
click next_level
until scene 3 timeout 5
expect text "Canvas/DailyButton/Text" "Daily 01-01  ✔ solved  •  streak 5"
# The catalogue's own progress is untouched: level 2 is still locked.
expect unclickable select_Level 1
