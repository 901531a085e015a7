// The cause line of the error stop: the words that the place which found a failure gives with
// it, kept until runtime_error writes them, or else the general words for the error's number.
#pragma once

#include <string>

// The cause of the stop with number now under way, as UTF-8 text on one line: the words given
// with runtime_error(number, cause), used once, or the general words for the number.
std::string stop_cause(int number);
