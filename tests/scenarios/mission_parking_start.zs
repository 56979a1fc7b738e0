# A parking mission is ready to drive at once, with the hit counter and no clock running.
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Parking_Selection
click Select_parking_Level 0
until scene 2 timeout 5
expect flag Parking true
expect text levelnotext "Level  1"
expect event "parking_start0"
expect text hitChanceText "0 / 8"
expect active hitchanceimage
expect inactive startmission
expect flag gameStart false
wait 3
expect flag gameStart false
