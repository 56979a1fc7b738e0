# options: --ads manual
# The free-mode video prompt beside the free-drive choice goes away once its video is watched;
# only the kind of the last request counts, and a video that is never rewarded changes nothing.
until scene 1 timeout 5
click PlayPressed
click SelectTruck
expect active Freemodewatchvideo2
click watch_Video
expect ad rewarded 1
frames 30
expect active Freemodewatchvideo2
reward
frames 1
expect inactive Freemodewatchvideo2
expect pref Cash missing
expect clickable Free_Mode_Selection
