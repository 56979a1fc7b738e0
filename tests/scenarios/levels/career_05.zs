# Career level 5: Wash day: a brush gate on Row 3, then the car wash; paid and washed, done.
# Chosen from the menu with the first bus and played to its end by the autoplayer.
pref set levelComplete int 5
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 5
until scene 2 timeout 5
autoplay
expect active levelWinPanel
expect event "career_complete5"
# 500 for the mission (the wash is free below 300 coins).
expect pref Cash 500
expect pref levelComplete 6
expect clickable Next
