# options: --memory-mb 2047
# A device below 2048 MB is flagged as low-memory at start-up; the hand-over is the same.
frames 1
expect flag lowdevice true
wait 2.9
expect scene 0
until scene 1 timeout 0.2
expect flag lowdevice true
