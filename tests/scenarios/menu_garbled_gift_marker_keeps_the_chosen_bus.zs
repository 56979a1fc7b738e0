# A store whose bus-gift marker is no bus number (edited, or damaged): no free ride was on, so the
# menu keeps the bus the player chose (bus 1, owned) rather than putting them in bus 0.
pref set PlayerData string "AAEAAAD/////AQAAAAAAAAAPAQAAAAQAAAABAQEAAAs="
pref set Truck int 1
pref set GiftRideFrom string "garbled"
until scene 1 timeout 5
expect pref Truck 1
click PlayPressed
expect active "busPanel/Buses/Bus 1"
expect active btnSelect
