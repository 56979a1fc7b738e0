# Career level 0: First school run: three children at Maple Homes, then the school.
# Chosen from the menu with the first bus and played to its end by the autoplayer.
pref set levelComplete int 0
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 0
until scene 2 timeout 5
autoplay
expect active levelWinPanel
expect event "career_complete0"
# 500 for the mission.
expect pref Cash 500
expect pref levelComplete 1
expect clickable Next
