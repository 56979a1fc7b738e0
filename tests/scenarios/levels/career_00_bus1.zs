# Career level 0 with the METRO LINER (bus 1), bought in the garage first: the
# children's paths and the stops fit every bus.
# First school run: three children at Maple Homes, then the school.
pref set Cash int 20000
pref set levelComplete int 0
until scene 1 timeout 5
click PlayPressed
click Next
click PurchasePlane
click SelectTruck
expect pref Truck 1
click Pick_And_Drop_Selection
click Select_Level 0
until scene 2 timeout 5
expect active "METRO LINER"
autoplay
expect active levelWinPanel
expect event "career_complete0"
# What was left after the purchase, 500 for the mission.
expect pref Cash 18500
