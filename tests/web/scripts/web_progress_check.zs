# What career level 0 (played by levels/career_00) left in the store, read after the page was
# reloaded or the browser killed.
until scene 1 timeout 10
expect pref Cash 500
expect pref levelComplete 1
