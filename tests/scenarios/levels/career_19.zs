# Career level 19: Graduation: two stops in Riverside, the ferry, coins along Row 3, the school.
# Chosen from the menu with the first bus and played to its end by the autoplayer.
# The last level: the coming-soon panel stands over the result, with no next button.
pref set levelComplete int 19
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 19
until scene 2 timeout 5
autoplay
expect active levelWinPanel
expect event "career_complete19"
# 500 for the mission and 10 for each of the 8 coins on the way.
expect pref Cash 580
expect pref levelComplete 19
expect active Comingsoonpanel
expect inactive Nextbutton
