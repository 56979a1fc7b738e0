#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Small array helpers the move rules are written with. None of them changes its input.
class Extensions {
  public:
    // A new array of n - 1 elements: all but element idx, in order.
    template <typename T>
    static std::vector<T> ExceptElement(const std::vector<T>& arr, std::int32_t idx) {
        const std::size_t skipped = CheckedIndex(arr.size(), idx);
        std::vector<T> result;
        result.reserve(arr.size() - 1);
        for (std::size_t i = 0; i < arr.size(); ++i) {
            if (i != skipped) result.push_back(arr[i]);
        }
        return result;
    }

    // A copy of all n elements with element idx set to elem.
    template <typename T>
    static std::vector<T> ReplaceElement(const std::vector<T>& arr, std::int32_t idx,
                                         const T& elem) {
        const std::size_t replaced = CheckedIndex(arr.size(), idx);
        std::vector<T> result(arr);
        result[replaced] = elem;
        return result;
    }

    // start, start - 1, ..., start - count + 1; nothing when count is 0 or less.
    static std::vector<std::int32_t> ReverseRange(std::int32_t start, std::int32_t count);

  private:
    static std::size_t CheckedIndex(std::size_t size, std::int32_t idx) {
        if (idx < 0 || static_cast<std::size_t>(idx) >= size) OutOfRange(size, idx);
        return static_cast<std::size_t>(idx);
    }
    [[noreturn]] static void OutOfRange(std::size_t size, std::int32_t idx) {
        throw std::out_of_range("element index " + std::to_string(idx) + " outside an array of " +
                                std::to_string(size));
    }
};
