# A new install's first start of the main menu writes the first-run settings and the bus-lock
# record, turns music and sound on and shows the banner.
until scene 1 timeout 5
expect pref control 1
expect pref onstart 1.0
expect pref music 1.0
expect pref sound 1.0
expect pref quality 0
# Four buses, only the first one owned.
expect pref PlayerData "AAEAAAD/////AQAAAAAAAAAPAQAAAAQAAAABAQAAAAs="
expect pref Cash missing
expect pref Level missing
expect pref PLevel missing
expect pref Truck missing
expect pref levelComplete missing
expect pref PlevelComplete missing
expect pref Buybus missing
expect volume 1
expect timescale 1
expect flag career false
expect flag Parking false
expect ad banner-hide
expect ad rect-hide
expect ad banner-show
expect active MainPanel
expect inactive busPanel
# Music and sound are on: each shows the button that would turn it off.
click OnSettingsPressed
expect active settingPanel
expect active soundOFfbtn
expect inactive soundOnbtn
expect active musicOffbtn
expect inactive musicOnbtn
# The garage opens on the first bus, owned and free.
click SettingsCLosed
click PlayPressed
expect inactive MainPanel
expect active "busPanel/Buses/Bus 0"
expect inactive "busPanel/Buses/Bus 1"
expect active btnSelect
expect inactive btnPurchase
expect text priceText "0"
expect text cashText "0"
