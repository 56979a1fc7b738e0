# Career level 7: Home time: children at the school, home to Maple Homes.
# Chosen from the menu with the first bus and played to its end by the autoplayer.
pref set levelComplete int 7
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 7
until scene 2 timeout 5
autoplay
expect active levelWinPanel
expect event "career_complete7"
# 500 for the mission.
expect pref Cash 500
expect pref levelComplete 8
expect clickable Next
