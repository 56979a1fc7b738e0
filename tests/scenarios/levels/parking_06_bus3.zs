# Parking level 6 with the DOUBLE DECKER (bus 3), bought in the garage first: the
# children's paths and the stops fit every bus.
# Into a bay: back the bus into the bay at the end of the lane.
pref set Cash int 20000
pref set PlevelComplete int 6
until scene 1 timeout 5
click PlayPressed
click Next
click Next
click Next
click PurchasePlane
click SelectTruck
expect pref Truck 3
click Parking_Selection
click Select_parking_Level 6
until scene 2 timeout 5
expect active "DOUBLE DECKER"
autoplay
expect active levelWinPanel
# Round every corner without touching a cone.
expect text hitChanceText "0 / 8"
expect event "parking_complete6"
# What was left after the purchase, 500 for the mission.
expect pref Cash 10500
