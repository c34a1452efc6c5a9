#pragma once
// How the play-time display and its companions write numbers.
#include <string>

#include "platform/value.h"

namespace lirik::player {

// A whole number as its digits, any other number with two decimals; a text as itself.
std::string number_text(const Value& v);
// At least two digits: one "0" in front of a single digit.
std::string two_digits(int n);

} // namespace lirik::player
