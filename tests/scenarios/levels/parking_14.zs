# Parking level 14: The school bay: down Avenue 3 into the bay, where the children get off.
# Chosen from the menu with the first bus and played to its end by the autoplayer.
pref set PlevelComplete int 14
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Parking_Selection
click Select_parking_Level 14
until scene 2 timeout 5
autoplay
expect active levelWinPanel
# Round every corner without touching a cone.
expect text hitChanceText "0 / 8"
expect event "parking_complete14"
# 500 for the mission.
expect pref Cash 500
expect pref PlevelComplete 14
expect active Comingsoonpanel
expect inactive Nextbutton
