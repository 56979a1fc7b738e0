# Career 12 holds the game still while its night driving tips are on screen. A pause over the
# tips resumes to a running game, as every resume does; the clock still waits for the tips' OK.
pref set levelComplete int 12
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 12
until scene 2 timeout 5
click StartGame
until active NightTips timeout 20
expect timescale 0
expect text gameTimer "03:48"
click PausePress
expect timescale 0.0000001
click ResumePress
expect timescale 1
expect active NightTips
wait 2
expect text gameTimer "03:48"
click time_Scale_one
expect inactive NightTips
wait 2
expect text gameTimer "03:45"
