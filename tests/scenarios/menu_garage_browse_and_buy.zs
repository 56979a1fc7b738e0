# The garage wraps from the last bus to the first and back; a purchase needs the full price,
# takes it and unlocks the bus; one coin short opens the out-of-cash panel and changes nothing.
until scene 1 timeout 5
click PlayPressed
expect active "busPanel/Buses/Bus 0"
click Prev
expect active "busPanel/Buses/Bus 3"
expect inactive "busPanel/Buses/Bus 0"
expect active "busPanel/selectedImages/Selected 3"
expect inactive "busPanel/selectedImages/Selected 0"
expect active "busPanel/busStatsImage/Stats 3"
expect text priceText "10000"
expect active btnPurchase
expect inactive btnSelect
click Next
expect active "busPanel/Buses/Bus 0"
expect inactive "busPanel/Buses/Bus 3"
expect text priceText "0"
click Next
expect active "busPanel/Buses/Bus 1"
expect text priceText "2000"
# One coin short.
pref set Cash int 1999
click PurchasePlane
expect log "cash  : 1999"
expect active outofCashPanel
expect pref Cash 1999
expect pref PlayerData "AAEAAAD/////AQAAAAAAAAAPAQAAAAQAAAABAQAAAAs="
expect active btnPurchase
expect inactive btnSelect
click close_outofCashPanel
expect inactive outofCashPanel
# Exactly the price.
pref set Cash int 2000
click PurchasePlane
expect log "cash  : 2000"
expect pref Cash 0
expect pref PlayerData "AAEAAAD/////AQAAAAAAAAAPAQAAAAQAAAABAQEAAAs="
expect inactive outofCashPanel
expect inactive btnPurchase
expect active btnSelect
frames 1
expect text cashText "0"
# Still owned after leafing away and back.
click Next
expect active btnPurchase
click Prev
expect active btnSelect
click SelectTruck
expect pref Truck 1
expect active Modepanel
