# A parking mission opens with its mission card (what to do, and START) over the course; START
# puts the player behind the wheel, with the hit counter and no clock running.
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
expect active startmission
expect text missionStatement "Drive down the lane of cones and stop in the marked spot."
expect clickable StartGame
click StartGame
expect inactive startmission
expect active mainController
expect flag gameStart false
wait 3
expect flag gameStart false
