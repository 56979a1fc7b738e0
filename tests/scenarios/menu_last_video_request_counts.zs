# options: --ads manual
# The advertising service keeps only the kind of the last request: asking for the free-mode video
# and then for coins rewards the coins only.
until scene 1 timeout 5
click PlayPressed
click SelectTruck
click watch_Video
expect ad rewarded 1
click ModeBack
expect active busPanel
click watch_Video_coins
expect ad rewarded 2
reward
frames 1
expect pref Cash 500
click SelectTruck
expect active Freemodewatchvideo2
