# Career level 6: New bus: on foot from the parked bus to the bus shop; buy the new bus.
# Chosen from the menu with the first bus and played to its end by the autoplayer.
pref set levelComplete int 6
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 6
until scene 2 timeout 5
autoplay
expect active levelWinPanel
expect event "career_complete6"
# 500 for the mission (the new bus is free below 1500 coins).
expect pref Cash 500
expect pref levelComplete 7
expect clickable Next
