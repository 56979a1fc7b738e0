# Career level 14: Breakdown: a broken bus on Avenue 3, towed to the mechanic.
# Chosen from the menu with the first bus and played to its end by the autoplayer.
pref set levelComplete int 14
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 14
until scene 2 timeout 5
autoplay
expect active levelWinPanel
expect event "career_complete14"
# 500 for the mission.
expect pref Cash 500
expect pref levelComplete 15
expect clickable Next
