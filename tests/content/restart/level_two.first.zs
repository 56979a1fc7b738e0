# A first menu start writes the record; then the player reaches career level 2.
until scene 1 timeout 5
frames 1
expect pref PlayerData "AAEAAAD/////AQAAAAAAAAAPAQAAAAQAAAABAQAAAAs="
pref set Level int 2
