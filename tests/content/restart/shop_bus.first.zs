# The shop errand left its bus for the menu: the menu start enters it in the record.
pref set Buybus int 1
pref set Truck int 1
until scene 1 timeout 5
frames 1
expect pref Buybus 2
expect pref PlayerData "AAEAAAD/////AQAAAAAAAAAPAQAAAAQAAAABAQEAAAs="
click PlayPressed
expect active "busPanel/Buses/Bus 1"
expect active btnSelect
