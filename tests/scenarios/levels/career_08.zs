# Career level 8: After school: drop at the school (the mission goes on), back to the driving
# view, the car wash.
# Chosen from the menu with the first bus and played to its end by the autoplayer.
pref set levelComplete int 8
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 8
until scene 2 timeout 5
autoplay
expect active levelWinPanel
expect event "career_complete8"
# 500 for the mission.
expect pref Cash 500
expect pref levelComplete 9
expect clickable Next
