# Career level 10: Zoo trip: children at Row 4, dropped at the zoo gate.
# Chosen from the menu with the first bus and played to its end by the autoplayer.
pref set levelComplete int 10
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 10
until scene 2 timeout 5
autoplay
expect active levelWinPanel
expect event "career_complete10"
# 500 for the mission.
expect pref Cash 500
expect pref levelComplete 11
expect clickable Next
