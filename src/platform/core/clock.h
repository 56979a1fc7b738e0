#pragma once

#include <cstdint>

namespace engine {

// Game time is real time scaled by time_scale. During fixed steps delta_time is the fixed step.
struct Clock {
    double time = 0;           // game seconds since the process started
    double unscaled_time = 0;  // real seconds since the process started
    double delta_time = 0;     // game seconds of this frame (or of this fixed step)
    double unscaled_delta_time = 0;
    double time_scale = 1;
    double fixed_delta_time = 0.02;
    double maximum_delta_time = 1.0 / 3.0;  // a long stall is not replayed as many fixed steps
    double fixed_time = 0;                  // game time the fixed steps have simulated up to
    std::uint64_t frame = 0;
};

}  // namespace engine
