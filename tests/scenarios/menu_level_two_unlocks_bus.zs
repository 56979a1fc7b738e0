# A player who has reached career level 2 finds bus 1 unlocked at the next menu start.
pref set PlayerData string "AAEAAAD/////AQAAAAAAAAAPAQAAAAQAAAABAQAAAAs="
pref set Level int 2
until scene 1 timeout 5
expect pref PlayerData "AAEAAAD/////AQAAAAAAAAAPAQAAAAQAAAABAQEAAAs="
click PlayPressed
click Next
expect active "busPanel/Buses/Bus 1"
expect active btnSelect
expect inactive btnPurchase
click Next
expect active btnPurchase
