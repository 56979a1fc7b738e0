# The player picks the cab view with V while driving level 1 and leaves the game.
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 0
until scene 2 timeout 5
expect pref CameraView missing
expect camera SecCamera
click StartGame
expect camera MainCamera
expect inactive "CITY HOPPER/BusLook/Cab"
key v down
frames 1
key v up
frames 2
expect pref CameraView 1
expect active "CITY HOPPER/BusLook/Cab"
