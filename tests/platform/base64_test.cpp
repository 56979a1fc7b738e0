/*
 * Checks base64 encoding and decoding against each other and against fixed examples. Text is
 * turned into bytes first, then compared in both directions, and a last test feeds the decoder
 * malformed input that it must refuse with an empty optional.
 */
#include "platform/core/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_view_literals;

std::vector<std::uint8_t> bytes_of(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(Base64, EncodesTheStandardExamples) {
    const struct {
        std::string_view plain, encoded;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xfb\xff\xfe", "+//+"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::base64_encode(bytes_of(c.plain)), c.encoded);
        EXPECT_EQ(engine::base64_decode(c.encoded), bytes_of(c.plain)) << c.encoded;
    }
}

TEST(Base64, EveryByteValueRoundTrips) {
    std::vector<std::uint8_t> all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    // The lengths 0, 85, 170 and 255 leave 0, 1, 2 and 0 bytes over after groups of three, so all
    // endings are tried: none, two and one padding signs.
    for (std::size_t length = 0; length <= all.size(); length += 85) {
        const std::vector<std::uint8_t> part(all.begin(), all.begin() + static_cast<long>(length));
        EXPECT_EQ(engine::base64_decode(engine::base64_encode(part)), part);
    }
}

TEST(Base64, RejectsWhatTheEncoderNeverWrites) {
    // Besides bad lengths, padding and symbols, "Zh==" and "Zm9=" have leftover bits that are not
    // zero. The sv suffix keeps the NUL bytes, which a plain literal would cut off.
    const std::string_view texts[] = {"Zg",
                                      "Zg=",
                                      "Zm9",
                                      "Zm9vY",
                                      "Zg===",
                                      "====",
                                      "Z===",
                                      "Zg=a",
                                      "Z=g=",
                                      "Zm9v\n",
                                      " Zm9v",
                                      "Zm-v",
                                      "Zm_v",
                                      "Zm9v\0\0\0\0"sv,
                                      "Zh==",
                                      "Zm9=",
                                      "\xc3\xa9\xc3\xa9"};
    for (const std::string_view text : texts) {
        EXPECT_FALSE(engine::base64_decode(text).has_value()) << text;
    }
}

}  // namespace
