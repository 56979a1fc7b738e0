# options: --memory-mb 2048
# 2048 MB is enough: the low-memory flag stays off.
frames 1
expect flag lowdevice false
until scene 1 timeout 3.2
expect flag lowdevice false
