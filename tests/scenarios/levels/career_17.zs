# Career level 17: Storm: the ferry from Riverside, the level crossing, two stops, the school.
# Chosen from the menu with the first bus and played to its end by the autoplayer.
pref set levelComplete int 17
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 17
until scene 2 timeout 5
autoplay
expect active levelWinPanel
expect event "career_complete17"
# 500 for the mission.
expect pref Cash 500
expect pref levelComplete 18
expect clickable Next
