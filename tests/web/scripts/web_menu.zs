# The page reaches the main menu as a new install: the start screen hands over to it.
until scene 1 timeout 10
until inactive FadeImage timeout 10
expect clickable PlayPressed
