# options: --ads manual
# The out-of-coins panel follows the coins: once a video has paid enough, nothing on it says the
# coins are short, and it offers the purchase.
pref set Cash int 1600
until scene 1 timeout 5
click PlayPressed
click Next
click PurchasePlane
expect active outofCashPanel
expect text busPanel/outofCashPanel/Box/Title "NOT ENOUGH COINS"
expect text busPanel/outofCashPanel/Box/Balance "You have 1600 of 2000 coins."
expect active busPanel/outofCashPanel/Box/Message
press "busPanel/outofCashPanel/Box/watch_Video_coins"
expect ad rewarded 2
reward
frames 1
expect pref Cash 2100
expect text busPanel/outofCashPanel/Box/Title "ENOUGH COINS"
expect text busPanel/outofCashPanel/Box/Balance "You have enough coins now: 2100."
expect inactive busPanel/outofCashPanel/Box/Message
expect inactive "busPanel/outofCashPanel/Box/Message 2"
expect active busPanel/outofCashPanel/Box/BuyNow
click buy_from_outofCashPanel
expect pref Cash 100
expect inactive outofCashPanel
