# Career level 11 with the METRO LINER (bus 1), bought in the garage first: the
# children's paths and the stops fit every bus.
# Dino park: Maple Homes, then east along Row 1 to the dino park (the clock stops there).
pref set Cash int 20000
pref set levelComplete int 11
until scene 1 timeout 5
click PlayPressed
click Next
click PurchasePlane
click SelectTruck
expect pref Truck 1
click Pick_And_Drop_Selection
click Select_Level 11
until scene 2 timeout 5
expect active "METRO LINER"
autoplay
expect active levelWinPanel
expect event "career_complete11"
# What was left after the purchase, 500 for the mission.
expect pref Cash 18500
