# The keyboard alone reaches every panel of a career run: Return or Space presses the shown
# panel's default button (PLAY, SELECT, START, OPEN DOOR, RESUME, NEXT), Escape its back button
# (pause in play, back in the menu).
pref set levelComplete int 0
until scene 1 timeout 5
key return down
key return up
frames 2
expect active busPanel
key escape down
key escape up
frames 2
expect active MainPanel
expect inactive busPanel
key space down
key space up
frames 2
key return down
key return up
frames 2
expect active Modepanel
click Pick_And_Drop_Selection
click Select_Level 0
until scene 2 timeout 5
expect active startmission
key return down
key return up
frames 2
expect inactive startmission
expect flag gameStart true
key escape down
key escape up
frames 2
expect active levelPausePanel
key return down
key return up
frames 2
expect inactive levelPausePanel
driveto CareerLevel0/Stop1/Trigger
until active openDoorPanel timeout 10
expect flag opened false
key space down
key space up
frames 2
expect flag opened true
wait 8
driveto CareerLevel0/Stop2Site/Stop2
until active dropopenDoorPanel timeout 10
key return down
key return up
frames 2
expect flag dropopened true
until active levelWinPanel timeout 20
key return down
key return up
wait 5
expect scene 2
expect text levelnotext "Level  2"
