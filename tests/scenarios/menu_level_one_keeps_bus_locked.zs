# Level 1 in both modes is not enough: bus 1 keeps its purchase button.
pref set PlayerData string "AAEAAAD/////AQAAAAAAAAAPAQAAAAQAAAABAQAAAAs="
pref set Level int 1
pref set PLevel int 1
until scene 1 timeout 5
expect pref PlayerData "AAEAAAD/////AQAAAAAAAAAPAQAAAAQAAAABAQAAAAs="
click PlayPressed
click Next
expect active btnPurchase
expect inactive btnSelect
