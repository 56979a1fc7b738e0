#pragma once

#include <cstdint>

namespace engine {

// The game's one source of random choices: seeded, so a headless run repeats exactly.
class Random {
  public:
    explicit Random(std::uint64_t seed = 20261223) : state_(seed) {}
    void seed(std::uint64_t s) { state_ = s; }

    std::uint64_t next() {  // splitmix64
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [lo, hi); lo when the range is empty.
    int range(int lo, int hi) {
        if (hi <= lo) return lo;
        auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
        return lo + static_cast<int>(next() % span);
    }
    // Uniform in [0, 1).
    float value() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }

  private:
    std::uint64_t state_;
};

}  // namespace engine
