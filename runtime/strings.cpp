/*
 * Searches, cuts, joins and capitalizes byte strings, one byte per character. Positions count from
 * 1 for callers but from 0 in std::string_view, so the searches add 1 and mid_text takes 1 away.
 * No state is kept between calls, and only concat checks the length limit.
 */
#include "strings.hpp"

#include "runtime_error.hpp"

namespace {

// Stops the program with error 14 when a string of this length would exceed the limit.
void check_string_length(std::size_t length) {
    if (length > string_limit) runtime_error(14);
}

} // namespace

std::string upper_case(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // A signed char would make 0x81 negative, and it would match no case below.
        unsigned char b = static_cast<unsigned char>(c);
        if (b >= 'a' && b <= 'z') {
            c = static_cast<char>(b - 0x20);
            continue;
        }
        switch (b) {
        case 0x81: c = '\x9A'; break; // u umlaut
        case 0x82: c = '\x90'; break; // e acute
        case 0x84: c = '\x8E'; break; // a umlaut
        case 0x86: c = '\x8F'; break; // a ring
        case 0x87: c = '\x80'; break; // c cedilla
        case 0x91: c = '\x92'; break; // ae
        case 0x94: c = '\x99'; break; // o umlaut
        case 0xA4: c = '\xA5'; break; // n tilde
        default: break;
        }
    }
    return out;
}

std::string trim_spaces(std::string_view text) {
    return std::string(trim_spaces_view(text));
}

std::string_view trim_spaces_view(std::string_view text) {
    // In a text of spaces alone first reaches end, so the second loop does not run and the view is
    // empty.
    std::size_t first = 0, end = text.size();
    while (first < end && text[first] == ' ') ++first;
    while (end > first && text[end - 1] == ' ') --end;
    return std::string_view(text.data() + first, end - first); // first <= size: nothing to check
}

int find_text(std::string_view text, std::string_view pattern) {
    // The library finds an empty pattern at offset 0, which would come out as position 1.
    if (text.empty() || pattern.empty() || pattern.size() > text.size()) return 0;
    std::size_t at = text.find(pattern);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int find_last_text(std::string_view text, std::string_view pattern) {
    if (text.empty() || pattern.empty() || pattern.size() > text.size()) return 0;
    std::size_t at = text.rfind(pattern);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string mid_text(std::string_view text, std::int16_t start, std::uint16_t count) {
    std::size_t from = start <= 0 ? 0 : static_cast<std::size_t>(start) - 1;
    // substr throws for a start past the end; a count that runs past it is cut: "ABCDE" from 4
    // with count 9 gives "DE".
    if (from >= text.size()) return std::string();
    return std::string(text.substr(from, count));
}

std::string left_text(std::string_view text, std::uint16_t n) {
    return mid_text(text, 1, n);
}

std::string char_text(int byte) {
    return std::string(1, static_cast<char>(byte & 0xFF));
}

std::string concat(std::string_view a, std::string_view b) {
    // Checked before reserve: runtime_error does not return, so no oversized string is built.
    check_string_length(a.size() + b.size());
    std::string out;
    out.reserve(a.size() + b.size());
    out.append(a);
    out.append(b);
    return out;
}
