# Parking level 8: Into a bay: two turns, then reverse into the bay.
# Chosen from the menu with the first bus and played to its end by the autoplayer.
pref set PlevelComplete int 8
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Parking_Selection
click Select_parking_Level 8
until scene 2 timeout 5
autoplay
expect active levelWinPanel
expect event "parking_complete8"
# 500 for the mission.
expect pref Cash 500
expect pref PlevelComplete 9
expect clickable Next
