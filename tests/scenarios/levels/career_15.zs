# Career level 15: Minefield road: Birch Homes, then west along Row 3 between mines to the school.
# Chosen from the menu with the first bus and played to its end by the autoplayer.
pref set levelComplete int 15
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 15
until scene 2 timeout 5
autoplay
expect active levelWinPanel
expect event "career_complete15"
# 500 for the mission.
expect pref Cash 500
expect pref levelComplete 16
expect clickable Next
