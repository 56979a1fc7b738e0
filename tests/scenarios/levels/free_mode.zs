# Free drive: the clock waits for the accelerator; the autoplayer drives off (starting it), takes
# the coins of free mode's route, and 300 s after the start the win panel shows at once, without
# the next button, with 500 coins paid and "free_complete" followed by 1.
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Free_Mode_Selection
until scene 2 timeout 5
wait 3
expect flag gameStart false
expect text gameTimer "05:00"
autoplay timeout 400
expect active levelWinPanel
expect inactive Nextbutton
expect inactive precompletePanel
expect event "free_complete1"
expect text precompletetext "Level completed"
