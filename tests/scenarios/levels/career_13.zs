# Career level 13: Emergency: an earthquake, a fire on the bus, a dash to the fire station.
# Chosen from the menu with the first bus and played to its end by the autoplayer.
pref set levelComplete int 13
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 13
until scene 2 timeout 5
autoplay
expect active levelWinPanel
expect event "career_complete13"
# 500 for the mission.
expect pref Cash 500
expect pref levelComplete 14
expect clickable Next
