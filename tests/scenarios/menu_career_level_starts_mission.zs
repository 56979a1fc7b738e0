# With "levelComplete" 7 the career list opens levels 0 to 7. A level button stores "Level" at
# once, covers the menu with the loading panel, swaps the banner for an interstitial, and the
# gameplay scene starts 2 s later in career mode.
pref set levelComplete int 7
until scene 1 timeout 5
expect ad banner-show
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
expect pref levelComplete 7
expect clickable Select_Level 0
expect clickable Select_Level 6
expect clickable Select_Level 7
expect inactive "LevelPanel/Level 7/lock"
expect unclickable Select_Level 8
expect active "LevelPanel/Level 8/lock"
expect unclickable Select_Level 19
click Select_Level 7
expect pref Level 7
expect active loadingPanel
expect ad banner-hide
expect ad interstitial
wait 1.9
expect scene 1
until scene 2 timeout 0.2
expect flag career true
expect flag Parking false
expect pref Level 7
