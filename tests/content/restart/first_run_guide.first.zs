# A fresh install's first school run: each hint of the guide at its moment, stored as shown. A tap
# puts a hint away once it has been up long enough to read; the next comes when its own moment
# does.
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 0
until scene 2 timeout 5
until clickable StartGame timeout 15
expect inactive FirstRunGuide/GuideHint
click StartGame
until active FirstRunGuide/GuideHint timeout 2
expect text GuideText "Hold ↑ or GO to drive"
expect pref GuideDrive 1
expect pref GuideStopBox missing
# A tap where nothing else takes it, once the hint has been read.
wait 2
tap 640 330
frames 2
expect inactive FirstRunGuide/GuideHint
wait 2
expect inactive FirstRunGuide/GuideHint
driveto CareerLevel0/Route/Checkpoint1 timeout 60
expect pref GuideStopBox missing
driveto CareerLevel0/Stop1/Trigger timeout 60
expect pref GuideStopBox 1
until clickable OpenDoorPanel timeout 10
until active FirstRunGuide/GuideHint timeout 2
expect text GuideText "Press OPEN DOOR"
click OpenDoorPanel
frames 2
expect inactive FirstRunGuide/GuideHint
# The children are in once the door has closed behind them.
frames 2
until flag opened false timeout 15
until active FirstRunGuide/GuideHint timeout 2
expect text GuideText "Follow the arrow to the school"
expect pref GuideFollowArrow 1
# It goes by itself once the way is taken.
until inactive FirstRunGuide/GuideHint timeout 8
autoplay keys timeout 300
until active levelWinPanel timeout 10
expect inactive FirstRunGuide/GuideHint
