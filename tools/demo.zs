# A short look at the game with no window: start-up, then the main menu.
print scene
wait 3.1
print scene
print tree
