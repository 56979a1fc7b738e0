#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "app/script.h"

// One rule for each kind of command argument, applied when the script is parsed, so that a
// script with a bad argument stops before the game starts, naming the line. Numbers are written
// bare (a quoted "1" is text, not a number) and must lie in the range of their kind; keywords
// (down, true, portrait, int ...) are written bare as well. Each check returns what is wrong.
namespace automation {

// Real seconds of `wait`, `drag`, `hold` and `timeout`: 0 to a day.
constexpr double kMaxSeconds = 86400;
// Frames of `frames N`: 0 to a day at 60 frames per second.
constexpr int kMaxFrames = 86400 * 60;
// Frames per second of `--fps`: 1 to 1000, so a day of seconds is always a countable number
// of frames.
constexpr int kMaxFps = 1000;
// Screen points of `tap` and `drag`, in pixels of the reference canvas: 0 to 100000.
constexpr double kMaxCoordinate = 100000;
// Values compared by `expect` (time scale, volume, positions, distances): at most 1e9 either way.
constexpr double kMaxMeasure = 1e9;

using ArgError = std::optional<std::string>;

// Seconds, 0 to kMaxSeconds; `positive` refuses 0 as well (a timeout).
ArgError check_seconds(const Token& t, bool positive = false);
// A frame count, 0 to kMaxFrames.
ArgError check_frames(const Token& t);
// A screen coordinate, 0 to kMaxCoordinate.
ArgError check_coordinate(const Token& t);
// A whole number from `min` to `max`; `what` names it in the message ("a scene index").
ArgError check_whole(const Token& t, long long min, long long max, const std::string& what);
// A value for a stored float: a number a float can hold.
ArgError check_float(const Token& t);
// A number to compare with, from -kMaxMeasure to kMaxMeasure (or from 0 when `non_negative`).
ArgError check_measure(const Token& t, bool non_negative = false);
// One of the given words.
ArgError check_keyword(const Token& t, std::initializer_list<const char*> words);

// A key name of `key` and `hold`: a letter a to z, a digit, or up, down, left, right, space,
// escape, return, backspace, tab, shift (the keys a keyboard gives the game).
ArgError check_key_name(const Token& t);

// The value of an argument that passed its check.
double number_of(const Token& t);
long long whole_of(const Token& t);

}  // namespace automation
