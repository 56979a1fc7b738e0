# Career level 0 from the menu, its intro closed, the bus driven ahead for a moment with the
# wheel shown: the city seen from behind the bus.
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
hold up 1.5
expect speed above 5
