# Parking level 4: A longer slalom with wider swings, to a spot.
# Chosen from the menu with the first bus and played to its end by the autoplayer.
pref set PlevelComplete int 4
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Parking_Selection
click Select_parking_Level 4
until scene 2 timeout 5
autoplay
expect active levelWinPanel
# Round every corner without touching a cone.
expect text hitChanceText "0 / 8"
expect event "parking_complete4"
# 500 for the mission.
expect pref Cash 500
expect pref PlevelComplete 5
expect clickable Next
