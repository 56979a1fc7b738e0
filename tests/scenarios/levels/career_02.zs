# Career level 2: Rain: coins along Row 3, a pick stop, the school from the north.
# Chosen from the menu with the first bus and played to its end by the autoplayer.
# The first start of level index 2 gives the bus gift: bus 1 is driven.
pref set levelComplete int 2
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 2
until scene 2 timeout 5
autoplay
expect active levelWinPanel
expect event "career_complete2"
# 500 for the mission and 10 for each of the 7 coins on the way.
expect pref Cash 570
expect pref Onceinlife 1
expect pref Truck 1
expect pref levelComplete 3
expect clickable Next
