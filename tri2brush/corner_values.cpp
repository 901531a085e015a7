#include "corner_values.hpp"

#include "digit_runs.hpp"
#include "digits_value.hpp"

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

constexpr std::uint64_t powers_of_ten[] = {1,      10,      100,      1000,     10000,
                                           100000, 1000000, 10000000, 100000000};

// The digits from p on, up to eight of them, as byte values, and how many: the count stops at
// the first byte that is no digit, and is 8 when there is none among the eight.
struct digit_run_at {
    std::uint64_t digits;
    int count;
};
inline digit_run_at digits_at(const char* p) {
    std::uint64_t digits = eight_bytes_at(p) ^ every_byte('0');
    // A digit becomes 0 to 9; any other byte gets its top bit set by itself or by adding 0x76
    // (first_non_digit_flags, exact up to the first such byte).
    std::uint64_t others = ((digits + every_byte(0x76)) | digits) & every_byte(0x80);
    return {digits, others == 0 ? 8 : std::countr_zero(others) / 8};
}

// The coordinate whose text begins at p by the general steps, and where its text ends.
[[gnu::noinline]] const char* read_general_corner(const char* p, written_number& corner) {
    const char* end = static_cast<const char*>(std::memchr(p, ' ', 64));
    corner = read_written_number(std::string_view(p, static_cast<std::size_t>(end - p)));
    return end;
}

// The coordinate whose text begins at p, and where its text ends; the general steps read what
// is not plain whole digits and a fraction, fewer than eight digits each, then a space.
[[gnu::always_inline]] inline const char* read_corner(const char* p, written_number& corner) {
    const char* field = p;
    bool negative = *p == '-';
    p += negative ? 1 : 0;
    digit_run_at whole = digits_at(p);
    bool plain = whole.count > 0 && whole.count < 8;
    auto mantissa = static_cast<std::int64_t>(value_of_digits(whole.digits, whole.count));
    int exponent = 0;
    const char* end = p + whole.count;
    if (*end == '.') {
        digit_run_at fraction = digits_at(end + 1);
        plain &= fraction.count > 0 && fraction.count < 8;
        mantissa = mantissa * static_cast<std::int64_t>(powers_of_ten[fraction.count]) +
                   static_cast<std::int64_t>(value_of_digits(fraction.digits, fraction.count));
        exponent = -fraction.count;
        end += 1 + fraction.count;
    }
    if (plain && *end == ' ') [[likely]] {
        corner = {negative ? -mantissa : mantissa, exponent};
        return end;
    }
    return read_general_corner(field, corner);
}

} // namespace

void read_plane_corners(const char* text, written_number (&corners)[9]) {
    // The space after each field, and after the last of a corner the " ) ( " of the next.
    const char* p = text;
    p = read_corner(p, corners[0]) + 1;
    p = read_corner(p, corners[1]) + 1;
    p = read_corner(p, corners[2]) + 5;
    p = read_corner(p, corners[3]) + 1;
    p = read_corner(p, corners[4]) + 1;
    p = read_corner(p, corners[5]) + 5;
    p = read_corner(p, corners[6]) + 1;
    p = read_corner(p, corners[7]) + 1;
    read_corner(p, corners[8]);
}
