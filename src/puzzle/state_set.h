#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace puzzle_search {

// A set of packed board states for the solver's known boards: open addressing with linear
// probing over a power-of-two table, kept at most half full. Keys are spread by a 64-bit
// finaliser so that positions differing in one block land far apart. The all-ones key marks an
// empty slot and can never be a state (states use at most 63 bits).
class StateSet {
  public:
    explicit StateSet(std::size_t expected) {
        slots_.assign(std::bit_ceil(expected < 8 ? std::size_t{16} : expected * 2), kEmpty);
        mask_ = slots_.size() - 1;
    }

    // True when the key was not in the set and has now been added.
    bool Insert(std::uint64_t key) {
        if ((size_ + 1) * 2 > slots_.size()) Grow();
        if (!Place(slots_, mask_, key)) return false;
        ++size_;
        return true;
    }

    std::size_t Size() const { return size_; }

  private:
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};

    static std::uint64_t Mix(std::uint64_t key) {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        key *= 0xc4ceb9fe1a85ec53ULL;
        key ^= key >> 33;
        return key;
    }

    static bool Place(std::vector<std::uint64_t>& slots, std::size_t mask, std::uint64_t key) {
        for (std::size_t at = Mix(key) & mask;; at = (at + 1) & mask) {
            if (slots[at] == key) return false;
            if (slots[at] == kEmpty) {
                slots[at] = key;
                return true;
            }
        }
    }

    void Grow() {
        std::vector<std::uint64_t> bigger(slots_.size() * 2, kEmpty);
        const std::size_t biggerMask = bigger.size() - 1;
        for (std::uint64_t key : slots_) {
            if (key != kEmpty) Place(bigger, biggerMask, key);
        }
        slots_.swap(bigger);
        mask_ = biggerMask;
    }

    std::vector<std::uint64_t> slots_;
    std::size_t mask_ = 0;
    std::size_t size_ = 0;
};

}  // namespace puzzle_search
