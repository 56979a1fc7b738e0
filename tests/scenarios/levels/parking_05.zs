# Parking level 5: A slalom that ends in a turn and a spot.
# Chosen from the menu with the first bus and played to its end by the autoplayer.
pref set PlevelComplete int 5
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Parking_Selection
click Select_parking_Level 5
until scene 2 timeout 5
autoplay
expect active levelWinPanel
expect event "parking_complete5"
# 500 for the mission.
expect pref Cash 500
expect pref PlevelComplete 6
expect clickable Next
