# The bus bought in the shop errand ("Buybus" 1, "Truck" 1) is entered in the record at the next
# menu start, and the garage opens on it, owned.
pref set PlayerData string "AAEAAAD/////AQAAAAAAAAAPAQAAAAQAAAABAQAAAAs="
pref set Buybus int 1
pref set Truck int 1
pref set Cash int 40
until scene 1 timeout 5
expect pref Buybus 2
expect pref PlayerData "AAEAAAD/////AQAAAAAAAAAPAQAAAAQAAAABAQEAAAs="
expect pref Truck 1
expect pref Cash 40
click PlayPressed
expect active "busPanel/Buses/Bus 1"
expect inactive "busPanel/Buses/Bus 0"
expect active btnSelect
expect text priceText "2000"
