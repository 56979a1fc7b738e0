# After a restart the first school run gives no hint again: not at the start, not at the stop,
# not when the children are in.
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 0
until scene 2 timeout 5
until clickable StartGame timeout 15
click StartGame
wait 3
expect inactive FirstRunGuide/GuideHint
driveto CareerLevel0/Route/Checkpoint1 timeout 60
driveto CareerLevel0/Stop1/Trigger timeout 60
until clickable OpenDoorPanel timeout 10
frames 10
expect inactive FirstRunGuide/GuideHint
click OpenDoorPanel
# The children are in once the door has closed behind them.
frames 2
until flag opened false timeout 15
wait 1
expect inactive FirstRunGuide/GuideHint
