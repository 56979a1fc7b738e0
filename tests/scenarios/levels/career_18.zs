# Career level 18: Late bus: out of the depot past the gate check, up Avenue 4 through the tunnel
# to Birch Homes.
# Chosen from the menu with the first bus and played to its end by the autoplayer.
pref set levelComplete int 18
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 18
until scene 2 timeout 5
autoplay
expect active levelWinPanel
expect event "career_complete18"
expect pref levelComplete 19
expect clickable Next
