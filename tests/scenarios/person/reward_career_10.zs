# Career level 10, the principal's errand: the script walks to the principal, takes the offer and
# presses the reward's TAKE IT itself; the autoplayer taking over then plays the level to its end.
pref set levelComplete int 9
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 9
until scene 2 timeout 5
until clickable StartGame timeout 15
click StartGame
until active HUD/arrow/Glyph timeout 10
walkto CareerLevel9/PrincipalErrand/Entry timeout 60
until clickable enableBusPoint timeout 30
click enableBusPoint
until clickable unlockvehicle timeout 30
click unlockvehicle
frames 10
autoplay timeout 150
expect active levelWinPanel
