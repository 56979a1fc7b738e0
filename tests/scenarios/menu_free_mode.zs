# Free drive clears both mode flags and goes straight to loading: no level is stored.
until scene 1 timeout 5
expect ad banner-show
click PlayPressed
click SelectTruck
click Parking_Selection
expect flag Parking true
click ParkingBack
expect active Modepanel
click Free_Mode_Selection
expect flag Parking false
expect flag career false
expect inactive Modepanel
expect active loadingPanel
expect ad banner-hide
expect ad interstitial
expect pref Level missing
expect pref PLevel missing
wait 1.9
expect scene 1
until scene 2 timeout 0.2
expect flag Parking false
expect flag career false
