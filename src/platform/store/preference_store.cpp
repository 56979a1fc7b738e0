#include "platform/store/preference_store.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

std::string StoredValue::to_text() const {
    switch (type) {
        case Type::Int:
            return std::to_string(int_value);
        case Type::Float: {
            if (std::isnan(float_value)) return "nan";
            if (std::isinf(float_value)) return float_value > 0 ? "inf" : "-inf";
            // The shortest text that reads back as the same float; a point is kept so that a
            // float never reads as an integer ("1.0", not "1").
            char buffer[32];
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
            // The web compiler's C++ library has no floating-point to_chars: the fewest digits
            // that read back as the same float.
            for (int digits = 1; digits <= 9; ++digits) {
                std::snprintf(buffer, sizeof buffer, "%.*g", digits,
                              static_cast<double>(float_value));
                if (std::strtof(buffer, nullptr) == float_value) break;
            }
            std::string text(buffer);
#else
            const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, float_value);
            std::string text(buffer, error == std::errc() ? end : buffer);
#endif
            if (text.find_first_of(".e") == std::string::npos) text += ".0";
            return text;
        }
        case Type::String:
            return string_value;
    }
    return string_value;
}

}  // namespace engine
