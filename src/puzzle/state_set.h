#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace puzzle_search {

// A set of packed board states for the solver's known boards: open addressing with linear
// probing over a power-of-two table, kept at most half full. A slot is picked by the top bits of
// the key times a 64-bit odd constant (Fibonacci hashing), which every bit of the key reaches, so
// positions differing in one block land far apart. The all-ones key marks an empty slot and can
// never be a state (states use at most 63 bits).
class StateSet {
  public:
    explicit StateSet(std::size_t expected) {
        slots_.assign(std::bit_ceil(expected < 8 ? std::size_t{16} : expected * 2), kEmpty);
        SetShape();
    }

    // True when the key was not in the set and has now been added.
    bool Insert(std::uint64_t key) {
        if ((size_ + 1) * 2 > slots_.size()) Grow();
        if (!Place(slots_, mask_, shift_, key)) return false;
        ++size_;
        return true;
    }

    // Empties the set for another search. Wiping the whole table costs in proportion to its
    // size, so a table much larger than what it last held (grown by an earlier, larger search)
    // is traded for a smaller one.
    void Clear() {
        if (size_ == 0) return;
        if (slots_.size() > kOversized * 2 * size_) {
            slots_.assign(std::bit_ceil(std::max(std::size_t{16}, size_ * 4)), kEmpty);
            SetShape();
        } else {
            std::fill(slots_.begin(), slots_.end(), kEmpty);
        }
        size_ = 0;
    }

  private:
    static constexpr std::size_t kOversized = 16;
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};

    static std::size_t SlotOf(std::uint64_t key, int shift) {
        return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ULL) >> shift);
    }

    static bool Place(std::vector<std::uint64_t>& slots, std::size_t mask, int shift,
                      std::uint64_t key) {
        for (std::size_t at = SlotOf(key, shift);; at = (at + 1) & mask) {
            if (slots[at] == key) return false;
            if (slots[at] == kEmpty) {
                slots[at] = key;
                return true;
            }
        }
    }

    void SetShape() {
        mask_ = slots_.size() - 1;
        shift_ = 64 - std::countr_zero(slots_.size());
    }

    [[gnu::noinline]] void Grow() {
        std::vector<std::uint64_t> old(slots_.size() * 2, kEmpty);
        old.swap(slots_);
        SetShape();
        for (std::uint64_t key : old) {
            if (key != kEmpty) Place(slots_, mask_, shift_, key);
        }
    }

    std::vector<std::uint64_t> slots_;
    std::size_t mask_ = 0;
    int shift_ = 64;
    std::size_t size_ = 0;
};

}  // namespace puzzle_search
