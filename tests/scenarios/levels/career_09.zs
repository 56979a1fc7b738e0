# Career level 9: The principal: on foot across the school yard to collect the term's pay, then
# the reward.
# Chosen from the menu with the first bus and played to its end by the autoplayer.
pref set levelComplete int 9
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 9
until scene 2 timeout 5
autoplay
expect active levelWinPanel
expect event "career_complete9"
# 500 for the mission and 500 from the principal.
expect pref Cash 1000
expect pref levelComplete 10
expect clickable Next
