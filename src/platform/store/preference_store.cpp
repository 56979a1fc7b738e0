#include "platform/store/preference_store.h"

#include <charconv>
#include <cmath>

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
            const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, float_value);
            std::string text(buffer, error == std::errc() ? end : buffer);
            if (text.find_first_of(".e") == std::string::npos) text += ".0";
            return text;
        }
        case Type::String:
            return string_value;
    }
    return string_value;
}

}  // namespace engine
