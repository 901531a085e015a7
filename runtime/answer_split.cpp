/*
 * Ends the answer at the first comma, or in a quoted line at the first one right after a quote,
 * and leaves the rest unsplit as pending.
 */
#include "answer_split.hpp"

answer_split split_answer(std::string_view line) {
    answer_split split;
    if (line.empty()) return split;
    bool quoted = line[0] == '"';
    std::size_t i = 1;
    if (!quoted) split.answer += line[0];
    for (; i < line.size(); ++i) {
        char c = line[i];
        if (c == ',') {
            if (!quoted) break;
            // The opening quote is not part of the answer, so it cannot close it.
            if (i >= 2 && line[i - 1] == '"') {
                // The closing quote is already appended, so it goes: "a,b",c gives a,b and leaves
                // c pending.
                split.answer.pop_back();
                break;
            }
        }
        split.answer += c;
    }
    if (i < line.size()) {
        split.pending = std::string(line.substr(i + 1));
    } else if (quoted && line.size() >= 2 && line.back() == '"') {
        split.answer.pop_back();
    }
    return split;
}
