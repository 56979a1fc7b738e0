# Career level 14 with the DOUBLE DECKER (bus 3), bought in the garage first: the
# children's paths and the stops fit every bus.
# Breakdown: a broken bus on Avenue 3, towed to the mechanic.
pref set Cash int 20000
pref set levelComplete int 14
until scene 1 timeout 5
click PlayPressed
click Next
click Next
click Next
click PurchasePlane
click SelectTruck
expect pref Truck 3
click Pick_And_Drop_Selection
click Select_Level 14
until scene 2 timeout 5
expect active "DOUBLE DECKER"
autoplay
expect active levelWinPanel
expect event "career_complete14"
# What was left after the purchase, 500 for the mission.
expect pref Cash 10500
