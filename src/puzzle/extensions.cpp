/*
 * Builds a countdown by subtracting each index from the start: start 5 and count 3 give 5, 4, 3.
 */
#include "puzzle/extensions.h"

std::vector<std::int32_t> Extensions::ReverseRange(std::int32_t start, std::int32_t count) {
    std::vector<std::int32_t> values;
    if (count <= 0) return values;
    values.reserve(static_cast<std::size_t>(count));
    for (std::int32_t k = 0; k < count; ++k) values.push_back(start - k);
    return values;
}
