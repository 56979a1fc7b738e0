# options: --memory-mb 1024
# A device with 1 GB: the low-memory flag is set, the traffic network stays off, and a school run
# is still played to its end.
pref set levelComplete int 1
until scene 1 timeout 5
expect flag lowdevice true
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 1
until scene 2 timeout 5
expect inactive WaypointsForRam
autoplay
expect active levelWinPanel
expect inactive WaypointsForRam
expect event "career_complete1"
expect pref levelComplete 2
