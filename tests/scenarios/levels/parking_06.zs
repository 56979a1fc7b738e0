# Parking level 6: Into a bay: back the bus into the bay at the end of the lane.
# Chosen from the menu with the first bus and played to its end by the autoplayer.
pref set PlevelComplete int 6
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Parking_Selection
click Select_parking_Level 6
until scene 2 timeout 5
autoplay
expect active levelWinPanel
# Round every corner without touching a cone.
expect text hitChanceText "0 / 8"
expect event "parking_complete6"
# 500 for the mission.
expect pref Cash 500
expect pref PlevelComplete 7
expect clickable Next
