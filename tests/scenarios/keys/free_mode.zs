# Keyboard only: free drive, from the first press of the accelerator to the end of its clock.
# Played by the arrow keys and clicks on the buttons shown, as a keyboard player does.
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click Free_Mode_Selection
until scene 2 timeout 5
wait 3
expect flag gameStart false
expect text gameTimer "05:00"
autoplay keys timeout 400
expect active levelWinPanel
