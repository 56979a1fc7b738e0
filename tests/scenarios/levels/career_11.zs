# Career level 11: Dino park: Maple Homes, then east along Row 1 to the dino park (the clock stops
# there).
# Chosen from the menu with the first bus and played to its end by the autoplayer.
pref set levelComplete int 11
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 11
until scene 2 timeout 5
autoplay
expect active levelWinPanel
expect event "career_complete11"
# 500 for the mission.
expect pref Cash 500
expect pref levelComplete 12
expect clickable Next
