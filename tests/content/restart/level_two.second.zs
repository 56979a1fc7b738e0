# At the next menu start bus 1 is unlocked.
until scene 1 timeout 5
frames 1
expect pref PlayerData "AAEAAAD/////AQAAAAAAAAAPAQAAAAQAAAABAQEAAAs="
click PlayPressed
click Next
expect active btnSelect
