# Parking level 12: Kerbside at the school: up Avenue 2 to the spot by the school's wall.
# Chosen from the menu with the first bus and played to its end by the autoplayer.
pref set PlevelComplete int 12
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Parking_Selection
click Select_parking_Level 12
until scene 2 timeout 5
autoplay
expect active levelWinPanel
# Round every corner without touching a cone.
expect text hitChanceText "0 / 8"
expect event "parking_complete12"
# 500 for the mission.
expect pref Cash 500
expect pref PlevelComplete 13
expect clickable Next
