# Career level 13, the night run: the script closes the night driving tip itself with its OK;
# the arrow then shows the way, and the autoplayer taking over there plays the level to its end.
pref set levelComplete int 12
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 12
until scene 2 timeout 5
until clickable time_Scale_one timeout 30
click time_Scale_one
until active HUD/arrow/Glyph timeout 5
autoplay timeout 200
expect active levelWinPanel
expect event "career_complete12"
