# Career level 4: The ferry: a pick stop in Riverside, the ferry across, the school.
# Chosen from the menu with the first bus and played to its end by the autoplayer.
pref set levelComplete int 4
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 4
until scene 2 timeout 5
autoplay
expect active levelWinPanel
expect event "career_complete4"
# 500 for the mission.
expect pref Cash 500
expect pref levelComplete 5
expect clickable Next
