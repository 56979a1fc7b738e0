# A store that started fresh: nothing of an earlier run's progress.
until scene 1 timeout 10
expect pref Cash missing
expect pref levelComplete missing
expect pref quality 0
