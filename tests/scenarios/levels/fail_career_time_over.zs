# Career level 13 has two minutes: a driver who never sets off sees "Time is over" when the clock
# passes 0, the failure panel 5 s later, and nothing is unlocked or paid.
pref set levelComplete int 13
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 13
until scene 2 timeout 5
expect text gameTimer "02:00"
click StartGame
wait 60.5
expect text gameTimer "0:59"
until active prefailPanel timeout 61
expect text prefailtext "Time is over"
until active levelFailPanel timeout 6
expect inactive levelWinPanel
expect event "career_fail13"
expect pref levelComplete 13
expect pref Cash missing
