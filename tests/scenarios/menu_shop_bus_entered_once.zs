# "Buybus" 2 means the shop bus is already in the record: a menu start changes nothing.
pref set PlayerData string "AAEAAAD/////AQAAAAAAAAAPAQAAAAQAAAABAQAAAAs="
pref set Buybus int 2
until scene 1 timeout 5
expect pref Buybus 2
expect pref PlayerData "AAEAAAD/////AQAAAAAAAAAPAQAAAAQAAAABAQAAAAs="
click PlayPressed
click Next
expect active btnPurchase
