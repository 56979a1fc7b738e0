#pragma once

#include <array>

namespace content {

// How a bus drives, as measured on open ground with a keyboard player's inputs (the handling
// test drives every bus and checks these against what it measures). The garage's speed and grip
// bars are drawn from them.
struct BusHandling {
    double to_30_s = 0;                // 0 to 30 km/h, accelerator held
    float top_kmh = 0;                 // top speed on the flat
    double coast_40_15_s = 0;          // 40 down to 15 km/h, keys let go
    double reverse_after_stand_s = 0;  // brake held: standing to rolling backwards
    float reverse_kmh = 0;             // top speed backwards
    double centre_s = 0;               // steering key let go: wheels back straight
    float radius_30_m = 0;             // full-lock circle at 30 km/h
    float circle_g = 0;                // sideways grip flat out at full lock, in g
};

// The garage's speed and grip bars (1 to 5) for measured figures.
int speed_bar(float top_kmh);
int grip_bar(float circle_g);

}  // namespace content
