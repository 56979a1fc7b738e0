# Parking level 2: A lane with one turn to the left, to a spot.
# Chosen from the menu with the first bus and played to its end by the autoplayer.
# The first start of level index 2 gives the bus gift: bus 1 is driven.
pref set PlevelComplete int 2
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Parking_Selection
click Select_parking_Level 2
until scene 2 timeout 5
autoplay
expect active levelWinPanel
# Round every corner without touching a cone.
expect text hitChanceText "0 / 8"
expect event "parking_complete2"
# 500 for the mission.
expect pref Cash 500
expect pref Onceinlife 1
expect pref Truck 1
expect pref PlevelComplete 3
expect clickable Next
