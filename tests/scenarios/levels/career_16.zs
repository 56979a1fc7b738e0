# Career level 16: Rounds: a pick, a drop at Row 3 where driving resumes, then park in the depot.
# Chosen from the menu with the first bus and played to its end by the autoplayer.
pref set levelComplete int 16
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 16
until scene 2 timeout 5
autoplay
expect active levelWinPanel
expect event "career_complete16"
# 500 for the mission.
expect pref Cash 500
expect pref levelComplete 17
expect clickable Next
