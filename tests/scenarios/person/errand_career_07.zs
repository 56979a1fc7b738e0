# Career level 7, the bus shop errand on foot: the script walks the driver in and presses the
# errand's pay button itself; the autoplayer taking over after that plays the level to its end.
pref set levelComplete int 6
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 6
until scene 2 timeout 5
until clickable StartGame timeout 15
click StartGame
until active HUD/arrow/Glyph timeout 10
walkto CareerLevel6/BusShopErrand/Entry timeout 60
until clickable buyButton timeout 20
click buyButton
frames 10
autoplay timeout 150
expect active levelWinPanel
