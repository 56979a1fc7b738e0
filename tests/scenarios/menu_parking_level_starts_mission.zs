# Parking after career leaves only the parking flag; a parking level stores "PLevel" and starts
# the gameplay scene 2 s later.
until scene 1 timeout 5
expect ad banner-show
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
expect flag career true
click LevelBack
click SelectTruck
click Parking_Selection
expect flag Parking true
expect flag career false
click Select_parking_Level 0
expect pref PLevel 0
expect pref Level missing
expect active loadingPanel
expect ad banner-hide
expect ad interstitial
wait 1.9
expect scene 1
until scene 2 timeout 0.2
expect flag Parking true
expect flag career false
