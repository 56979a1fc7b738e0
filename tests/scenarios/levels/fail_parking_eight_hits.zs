# Parking: the eighth counted hit fails. The driver rams the same cone again and again, backing
# off between knocks; seven hits read 7 / 8, the eighth shows the hit message and fails.
pref set PlevelComplete int 3
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Parking_Selection
click Select_parking_Level 3
until scene 2 timeout 5
expect active hitchanceimage
expect text hitChanceText "0 / 8"
key up down
until text hitChanceText "1 / 8" timeout 20
key up up
hold down 1.5
key up down
until text hitChanceText "2 / 8" timeout 20
key up up
hold down 1.5
key up down
until text hitChanceText "3 / 8" timeout 20
key up up
hold down 1.5
key up down
until text hitChanceText "4 / 8" timeout 20
key up up
hold down 1.5
key up down
until text hitChanceText "5 / 8" timeout 20
key up up
hold down 1.5
key up down
until text hitChanceText "6 / 8" timeout 20
key up up
hold down 1.5
key up down
until text hitChanceText "7 / 8" timeout 20
key up up
hold down 1.5
key up down
until active prefailPanel timeout 20
key up up
expect text prefailtext "Drive Carefully!\n You hit many times"
expect text hitChanceText "7 / 8"
wait 4.9
expect inactive levelFailPanel
until active levelFailPanel timeout 1
expect active levelFailPanel
expect inactive levelWinPanel
expect event "parking_fail3"
expect pref PlevelComplete 3
expect clickable Restart
