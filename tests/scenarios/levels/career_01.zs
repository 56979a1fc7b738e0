# Career level 1: Two stops: Row 1 by the towers, Maple Homes, then the school.
# Chosen from the menu with the first bus and played to its end by the autoplayer.
pref set levelComplete int 1
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 1
until scene 2 timeout 5
autoplay
expect active levelWinPanel
expect event "career_complete1"
# 500 for the mission.
expect pref Cash 500
expect pref levelComplete 2
expect clickable Next
