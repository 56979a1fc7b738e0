#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Base64 with the standard alphabet and "=" padding.
std::string base64_encode(std::span<const std::uint8_t> bytes);

// Accepts only what base64_encode writes: a length that is a multiple of four, alphabet
// characters only (no blanks or line breaks), padding only at the end, and zero unused bits.
// Anything else gives nothing.
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

}  // namespace engine
