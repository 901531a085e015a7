// A RAW line's kind, fields and coordinates, on any line and under each of the three settings
// of the options (chosen by the first byte; the rest is the line).
//
// Checked against plain models: classify_line by the three tests in their order; nth_field as
// the text between single spaces and as the counting steps of the rule (plane_rule.hpp), whose
// any_char_in is checked as a search; coordinate as the field's value
// rounded to nearest, ties to even (the C library's nearbyint), made even by halving, dropping
// the fraction and doubling; and the stop with error 2 exactly where the field's value is too
// large for a double.
#include "channels.hpp"
#include "fuzz_stop.hpp"
#include "number_prediction.hpp"
#include "number_text.hpp"
#include "plane_rule.hpp"
#include "program_state.hpp"
#include "raw_lines.hpp"
#include "raw_lines_internal.hpp"
#include "raw_model.hpp"

#include <bit>
#include <cmath>
#include <string>
#include <vector>

namespace {

std::uint64_t bits_of(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    make_even = data[0] % 3 == 2;
    keep_decimals = data[0] % 3 == 1;
    std::string_view line = as_text(data + 1, size - 1);

    raw_line_kind kind = classify_line(line);
    raw_line_kind expected = numeric_length(line) > 0                   ? raw_line_kind::triangle
                             : line.find(' ') != std::string_view::npos ? raw_line_kind::comment
                                                                        : raw_line_kind::name;
    FUZZ_CHECK(kind == expected);

    // The counting steps keep their positions in 16 bits, as the rule has them: past field 8 of a
    // line of thousands of bytes they wrap around. The lines a file gives hold 261 bytes at most,
    // far from that, so longer ones (only a direct call makes them) meet the plain model alone.
    bool countable = line.size() <= longest_line;
    std::vector<std::string> counted =
        countable ? fields_by_rule(std::string(line), 12) : std::vector<std::string>();
    for (std::int16_t n = 0; n < 12; ++n) {
        std::string field(nth_field(line, n));
        FUZZ_CHECK(field == model_field(line, n));
        if (countable) FUZZ_CHECK(field == counted[static_cast<std::size_t>(n)]);
        if (n > 8) continue;
        if (predict_value(field) == value_outcome::overflows) {
            try {
                coordinate(line, n);
                finding("a coordinate too large for a double that did not stop");
            } catch (const program_stop& stop) {
                FUZZ_CHECK(stop.number == 2);
            }
            continue;
        }
        double v = coordinate(line, n);
        FUZZ_CHECK(bits_of(v) == bits_of(model_coordinate(field)));
        if (!keep_decimals) FUZZ_CHECK(v == std::trunc(v));
        if (make_even) FUZZ_CHECK(std::fmod(v, 2.0) == 0);
    }

    // The rule's any_char_in on two parts of the line.
    std::string_view a = line.substr(0, line.size() / 2), b = line.substr(line.size() / 2);
    bool shared = false;
    for (char c : a) shared |= b.find(c) != std::string_view::npos;
    FUZZ_CHECK(any_char_in(a, b) == shared);
    return 0;
}
