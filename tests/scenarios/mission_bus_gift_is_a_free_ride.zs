# The bus gift is a free ride: the card of the gift level's first start says so, the gift bus is
# driven, and back in the menu the garage opens on the player's own bus, owned, not on a locked
# one with BUY. Here the player owns and drives bus 1, so the gift is bus 2, still locked.
pref set levelComplete int 2
pref set PlayerData string "AAEAAAD/////AQAAAAAAAAAPAQAAAAQAAAABAQEAAAs="
until scene 1 timeout 5
click PlayPressed
click Next
expect active btnSelect
click SelectTruck
expect pref Truck 1
click Pick_And_Drop_Selection
click Select_Level 2
until scene 2 timeout 5
expect pref Truck 2
expect active startmission
expect active giftRideNote
expect text giftRideText "A GIFT: THIS RUN IS A FREE RIDE IN THE HIGHLAND COACH"
click StartGame
expect inactive startmission
click PausePress
click PauseHome
until scene 1 timeout 5
expect pref Truck 1
click PlayPressed
expect active "busPanel/Buses/Bus 1"
expect active btnSelect
expect inactive btnPurchase
