// Splitting typed lines at their separating comma, as input_answer does, on any line.
//
// Checked: the answer and the pending text together are never longer than the line; the
// pending text is the end of the line, right after a comma; an unquoted answer is the start of
// the line; and taking answer after answer from what is left ends, each step shorter.
#include "answer_split.hpp"
#include "fuzz_stop.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A typed line holds at most 255 bytes; longer ones are split the same way.
    std::string line(as_text(data, size));
    int answers = 0;
    while (!line.empty()) {
        answer_split split = split_answer(line);
        FUZZ_CHECK(split.answer.size() + split.pending.size() <= line.size());
        FUZZ_CHECK(split.pending.size() < line.size());
        std::size_t rest = line.size() - split.pending.size();
        FUZZ_CHECK(line.compare(rest, std::string::npos, split.pending) == 0);
        if (!split.pending.empty()) FUZZ_CHECK(line[rest - 1] == ',');
        // The answer is what stands before the rest, less the comma that ended it; a quoted
        // one also less its opening quote and a closing quote.
        if (line[0] != '"') {
            std::string before = line.substr(0, rest);
            FUZZ_CHECK(!split.answer.empty());
            FUZZ_CHECK(before == split.answer || before == split.answer + ',');
        } else {
            std::string inside = line.substr(1, rest - 1);
            FUZZ_CHECK(inside == split.answer || inside == split.answer + '"' ||
                       inside == split.answer + "\",");
        }
        line = split.pending;
        ++answers;
    }
    FUZZ_CHECK(answers <= static_cast<int>(size));
    return 0;
}
