# A career mission whose clock runs out: "Time is over" on the failure message, and five seconds
# later the failure panel, the event with the level's index and an interstitial.
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Pick_And_Drop_Selection
click Select_Level 0
until scene 2 timeout 5
click StartGame
until flag winOrlose true timeout 400
expect flag gameStart false
expect active prefailPanel
expect text prefailtext "Time is over"
expect text gameTimer "0:0"
expect volume 0
expect inactive levelFailPanel
wait 4.9
expect inactive levelFailPanel
wait 0.2
expect inactive prefailPanel
expect active levelFailPanel
expect event "career_fail0"
expect ad interstitial
click Restart
until scene 2 timeout 1
expect flag winOrlose false
expect active startmission
