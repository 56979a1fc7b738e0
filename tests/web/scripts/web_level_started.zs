# Career level 0 from the menu, its intro closed and the cover lifted: the bus stands at the
# start with the level's clock running and the wheel shown.
until scene 1 timeout 10
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 0
until scene 2 timeout 10
wait 3
click StartGame
click setstering
expect active "Vehicle_Canvas/mainController/SteeringWheel"
until inactive FadeImage timeout 10
expect speed below 1
