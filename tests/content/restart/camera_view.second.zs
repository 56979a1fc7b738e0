# The next run starts level 2 in the cab view the player left; V goes on to the high view, then
# VIEW back to the chase view.
until scene 1 timeout 5
expect pref CameraView 1
# Level 2 open, as after a win of level 1.
pref set levelComplete int 1
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 1
until scene 2 timeout 5
expect text levelnotext "Level  2"
expect camera SecCamera
expect inactive "CITY HOPPER/BusLook/Cab"
click StartGame
expect camera MainCamera
expect active "CITY HOPPER/BusLook/Cab"
expect inactive RearMirror
key v down
frames 1
key v up
frames 2
expect pref CameraView 2
expect inactive "CITY HOPPER/BusLook/Cab"
click CycleCamera
frames 2
expect pref CameraView 0
