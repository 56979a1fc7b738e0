# The quit dialog swaps the banner for the rectangle banner and back; quitting ends the run.
until scene 1 timeout 5
expect ad banner-show
click QuitPressed
expect active quitPanel
expect ad banner-hide
expect ad rect-show
click QuitNo
expect inactive quitPanel
expect ad rect-hide
expect ad banner-show
click QuitPressed
click QuitYes
# The run ends at the quit with status 0, so this line is never reached.
expect scene 3
