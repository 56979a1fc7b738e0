# Parking level 14 with the METRO LINER (bus 1), bought in the garage first: the
# children's paths and the stops fit every bus.
# The school bay: down Avenue 3 into the bay, where the children get off.
pref set Cash int 20000
pref set PlevelComplete int 14
until scene 1 timeout 5
click PlayPressed
click Next
click PurchasePlane
click SelectTruck
expect pref Truck 1
click Parking_Selection
click Select_parking_Level 14
until scene 2 timeout 5
expect active "METRO LINER"
autoplay
expect active levelWinPanel
# Round every corner without touching a cone.
expect text hitChanceText "0 / 8"
expect event "parking_complete14"
# What was left after the purchase, 500 for the mission.
expect pref Cash 18500
