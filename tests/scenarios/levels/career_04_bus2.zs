# Career level 4 with the HIGHLAND COACH (bus 2), bought in the garage first: the
# children's paths and the stops fit every bus.
# The ferry: a pick stop in Riverside, the ferry across, the school.
pref set Cash int 20000
pref set levelComplete int 4
until scene 1 timeout 5
click PlayPressed
click Next
click Next
click PurchasePlane
click SelectTruck
expect pref Truck 2
click Pick_And_Drop_Selection
click Select_Level 4
until scene 2 timeout 5
expect active "HIGHLAND COACH"
autoplay
expect active levelWinPanel
expect event "career_complete4"
# What was left after the purchase, 500 for the mission.
expect pref Cash 15500
