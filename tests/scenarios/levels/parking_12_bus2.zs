# Parking level 12 with the HIGHLAND COACH (bus 2), bought in the garage first: the
# children's paths and the stops fit every bus.
# Kerbside at the school: up Avenue 2 to the spot by the school's wall.
pref set Cash int 20000
pref set PlevelComplete int 12
until scene 1 timeout 5
click PlayPressed
click Next
click Next
click PurchasePlane
click SelectTruck
expect pref Truck 2
click Parking_Selection
click Select_parking_Level 12
until scene 2 timeout 5
expect active "HIGHLAND COACH"
autoplay
expect active levelWinPanel
# Round every corner without touching a cone.
expect text hitChanceText "0 / 8"
expect event "parking_complete12"
# What was left after the purchase, 500 for the mission.
expect pref Cash 15500
