# A parking course runs no clock, yet once it has begun it is driven like any mission: the VIEW
# button is on screen beside the control scheme's and changes the driving view.
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Parking_Selection
click Select_parking_Level 0
until scene 2 timeout 5
until clickable StartGame timeout 15
expect inactive CameraViewButton
click StartGame
frames 2
expect flag gameStart false
expect camera MainCamera
expect active CameraViewButton
expect pref CameraView missing
click CycleCamera
expect pref CameraView 1
