#include "written_coordinates.hpp"

#include "digit_runs.hpp"
#include "plane_values.hpp"
#include "powers_of_ten.hpp"

#include <bit>
#include <cstring>

written_number read_written_number(std::string_view text) {
    written_number n{0, 0};
    std::size_t at = 0;
    bool negative = at < text.size() && text[at] == '-';
    if (negative) ++at;
    bool point = false;
    for (; at < text.size(); ++at) {
        char c = text[at];
        if (c == '.') {
            point = true;
        } else if (c >= '0' && c <= '9') {
            n.mantissa = n.mantissa * 10 + (c - '0');
            if (point) --n.exponent;
        } else {
            break;
        }
    }
    if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
        ++at;
        bool down = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
        int e = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
            e = e * 10 + (text[at] - '0');
        n.exponent += down ? -e : e;
    }
    if (negative) n.mantissa = -n.mantissa;
    return n;
}

namespace {

// The digits from p on, up to seven of them, as byte values, and how many: the count stops at
// the first byte that is no digit, and at the eighth byte whatever it is (first_non_digit_flags).
struct digit_run_at {
    std::uint64_t digits;
    int count;
};
inline digit_run_at digits_at(const char* p) {
    std::uint64_t bytes = eight_bytes_at(p);
    return {bytes ^ every_byte('0'), std::countr_zero(first_non_digit_flags(bytes)) / 8};
}

// The coordinate whose text begins at p by the rule, and where its text ends.
[[gnu::noinline]] const char* read_coordinate_by_rule(const char* p, written_number& coordinate) {
    const char* end = static_cast<const char*>(std::memchr(p, ' ', 64));
    coordinate = read_written_number(std::string_view(p, static_cast<std::size_t>(end - p)));
    return end;
}

// The coordinate whose text begins at p, and where its text ends. Whole digits and a fraction of
// fewer than eight digits each, then a space, are combined eight at a time; the rule reads any
// other text (a run of eight digits or more ends at a digit, which is neither "." nor a space).
[[gnu::always_inline]] inline const char* read_coordinate(const char* p,
                                                          written_number& coordinate) {
    const char* field = p;
    bool negative = *p == '-';
    p += negative ? 1 : 0;
    digit_run_at whole = digits_at(p);
    bool fast = whole.count > 0;
    auto mantissa = static_cast<std::int64_t>(value_of_digits(whole.digits, whole.count));
    int exponent = 0;
    const char* end = p + whole.count;
    if (*end == '.') {
        digit_run_at fraction = digits_at(end + 1);
        fast &= fraction.count > 0;
        mantissa = mantissa * powers_of_ten[fraction.count] +
                   static_cast<std::int64_t>(value_of_digits(fraction.digits, fraction.count));
        exponent = -fraction.count;
        end += 1 + fraction.count;
    }
    if (fast && *end == ' ') [[likely]] {
        coordinate = {negative ? -mantissa : mantissa, exponent};
        return end;
    }
    return read_coordinate_by_rule(field, coordinate);
}

} // namespace

void read_plane_coordinates(const char* text, written_number (&coordinates)[9]) {
    // The space after each field, and after the last of a corner the " ) ( " of the next.
    const char* p = text;
    p = read_coordinate(p, coordinates[0]) + 1;
    p = read_coordinate(p, coordinates[1]) + 1;
    p = read_coordinate(p, coordinates[2]) + 5;
    p = read_coordinate(p, coordinates[3]) + 1;
    p = read_coordinate(p, coordinates[4]) + 1;
    p = read_coordinate(p, coordinates[5]) + 5;
    p = read_coordinate(p, coordinates[6]) + 1;
    p = read_coordinate(p, coordinates[7]) + 1;
    read_coordinate(p, coordinates[8]);
}
