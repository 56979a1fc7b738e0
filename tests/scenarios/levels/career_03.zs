# Career level 3: Board at the depot: the children get on in the yard, out through the gate, the
# school.
# Chosen from the menu with the first bus and played to its end by the autoplayer.
pref set levelComplete int 3
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 3
until scene 2 timeout 5
autoplay
expect active levelWinPanel
expect event "career_complete3"
expect pref levelComplete 4
expect clickable Next
