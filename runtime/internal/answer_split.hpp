// How a line of answers splits at its first separating comma, quotes and commas included: the
// rule of every answer input_answer gives, and of the count of the answers given as arguments.
#pragma once

#include <string>
#include <string_view>

// A line split at its first separating comma: the answer and what is left after the comma.
struct answer_split {
    std::string answer;
    std::string pending;
};
// Splits a line the way input_answer does.
answer_split split_answer(std::string_view line);
