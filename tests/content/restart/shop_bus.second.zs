# A later start changes nothing.
until scene 1 timeout 5
frames 1
expect pref Buybus 2
expect pref Truck 1
expect pref PlayerData "AAEAAAD/////AQAAAAAAAAAPAQAAAAQAAAABAQEAAAs="
expect pref Cash missing
click PlayPressed
expect active "busPanel/Buses/Bus 1"
expect active btnSelect
