# The start-up scene hands over to the main menu 3 s after it starts, not before.
until scene 0 timeout 1
expect orientation launch
expect active FadeImage
wait 2.9
expect scene 0
until scene 1 timeout 0.2
expect flag lowdevice false
