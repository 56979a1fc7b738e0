# A fresh install's level lists show no stars; a quick, clean first school run wins three, and the
# career list then shows them on level 1's button (and none on the next, open but never won).
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
frames 1
expect inactive "LevelPanel/Level 0/Stars"
click Select_Level 0
until scene 2 timeout 5
autoplay keys timeout 300
until active levelWinPanel timeout 10
expect text levelWinPanel/Card/Stars "★★★"
expect text levelWinPanel/Card/StarsMissed "Every star earned!"
expect pref CareerStars0 3
click Home
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
frames 1
expect text "LevelPanel/Level 0/Stars" "★★★"
expect active "LevelPanel/Level 0/Stars"
expect inactive "LevelPanel/Level 1/Stars"
expect inactive "LevelPanel/Level 1/lock"
