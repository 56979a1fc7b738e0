# Career level 12: Night run: under the street lights, a stop on Row 2, the school from the north.
# Chosen from the menu with the first bus and played to its end by the autoplayer.
pref set levelComplete int 12
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 12
until scene 2 timeout 5
autoplay
expect active levelWinPanel
expect event "career_complete12"
# 500 for the mission.
expect pref Cash 500
expect pref levelComplete 13
expect clickable Next
