# On a new install each level list opens with only its first level playable and marked, and
# stores its mark as 0; each mode sets its own flag and clears the other.
until scene 1 timeout 5
click PlayPressed
click SelectTruck
expect pref Truck 0
expect inactive busPanel
expect active Modepanel
click Pick_And_Drop_Selection
expect inactive Modepanel
expect active LevelPanel
expect flag career true
expect flag Parking false
expect pref levelComplete 0
expect pref PlevelComplete missing
expect clickable Select_Level 0
expect inactive "LevelPanel/Level 0/lock"
expect unclickable Select_Level 1
expect active "LevelPanel/Level 1/lock"
expect unclickable Select_Level 19
expect active "LevelPanel/Level 19/lock"
# Back to the garage, then parking.
click LevelBack
expect inactive LevelPanel
expect active busPanel
click SelectTruck
click Parking_Selection
expect active ParkingLevelPanel
expect flag Parking true
expect flag career false
expect pref PlevelComplete 0
expect clickable Select_parking_Level 0
expect inactive "ParkingLevelPanel/Level 0/lock"
expect unclickable Select_parking_Level 1
expect unclickable Select_parking_Level 14
expect active "ParkingLevelPanel/Level 14/lock"
