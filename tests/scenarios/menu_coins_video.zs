# options: --ads manual
# A coins video pays 500 coins when the service reports the reward, and the garage's balance
# shows it in the same frame. The offer is also in the out-of-cash panel.
until scene 1 timeout 5
click PlayPressed
frames 1
expect text cashText "0"
click watch_Video_coins
expect ad rewarded 2
frames 5
expect pref Cash missing
expect text cashText "0"
reward
frames 1
expect pref Cash 500
expect text cashText "500"
# Bus 1 costs 2000: refused, then a video from the out-of-cash panel.
click Next
click PurchasePlane
expect active outofCashPanel
press "busPanel/outofCashPanel/Box/watch_Video_coins"
expect ad rewarded 2
reward
frames 1
expect pref Cash 1000
expect text cashText "1000"
