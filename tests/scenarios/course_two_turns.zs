# The bus on the test course with two turns: keys first, then the autopilot round both turns to
# the finish, the course's gates passed in order; then the player gets out, walks back to the
# door on foot and gets in again.
course two-turns
frames 2
expect camera MainCamera
hold up 2
expect speed above 5
driveto Gate2
expect near Bus 30 1.8 80 2.5
driveto Finish timeout 90
expect near Bus 60 1.8 160 2.5
expect speed below 2
expect log "gate 1 passed"
expect log "gate 2 passed"
expect log "gate 3 passed"
press inoutBtn
expect active Driver
expect camera TPSCamera
walkto Start
expect near Driver 0 0 0 2.5
walkto BusDoor
press inoutBtn
expect inactive Driver
expect camera MainCamera
