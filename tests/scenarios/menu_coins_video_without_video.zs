# options: --ads none
# With no video to be had, the garage's coin offers say so instead of doing nothing: the one
# beside the bus and the one on the out-of-coins panel. No coins arrive.
until scene 1 timeout 5
click PlayPressed
frames 1
expect inactive VideoNotice
click watch_Video_coins
expect active VideoNotice
expect text VideoNotice "No video available right now"
frames 5
expect pref Cash missing
expect text cashText "0"
wait 2.1
expect inactive VideoNotice
click Next
click PurchasePlane
expect active outofCashPanel
press "busPanel/outofCashPanel/Box/watch_Video_coins"
expect active VideoNotice
wait 2.1
expect inactive VideoNotice
expect active outofCashPanel
expect pref Cash missing
