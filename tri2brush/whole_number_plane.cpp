// Why a field's bytes are its coordinate's text. The field is an optional "-" and digits, 7
// bytes at most, the first digit not "0" unless it stands alone, and "-0" is not one. The scan
// reads the whole number w, |w| < 10^7, exactly (no exponent letter follows, the space ends it), so
// text_value is w; round_whole keeps a whole number, and so keep_decimals changes nothing; and
// real_text of a whole number below 10^12 is "0" for zero, else its digits, "-" first for a
// negative one: the field's own bytes. Making even halves, drops the fraction and doubles,
// exact for |w| < 2^53: an odd last digit goes down by one (the digits are 0x30 to 0x39, so
// clearing the lowest bit does it), which turns "1" into "0" and "-1" into -0, written "0".
// The line begins with its field 0, a number, so it is a triangle line.
#include "whole_number_plane.hpp"

#include "channels.hpp"
#include "digit_runs.hpp"
#include "program_state.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr int map_channel = 2;
constexpr std::string_view texture_text = " ) sky1 0 0 0 1.000000 1.000000\r\n";
// The same bytes and zeros after them, to copy in whole pieces.
constexpr char texture_words[40] = " ) sky1 0 0 0 1.000000 1.000000\r\n";

// The line looked at, with spaces after it. Each field moves on by at most eight bytes and
// reads eight, and only the first field is judged before all nine are looked at: this many
// spaces keep every read inside.
constexpr std::size_t slack = 96;
// Longer lines are left to the general steps; the channel's lines are never longer.
constexpr std::size_t longest_line = 261;
char padded_line[longest_line + slack];
// The plane line, at most 2 + 9 * 8 + 8 + 40 bytes with those written over, is made in the
// channel's buffer.
static_assert(2 + 9 * 8 + 8 + 40 <= output_room_size);

// One field copied: where the next field begins, where the text goes on, and whether the
// field is not of the shape taken.
struct field_copy {
    const char* next;
    char* out;
    bool refused;
};

// The field at p, and the space after it, put at out. Always inlined: nine calls of it make the
// line, and as a call it costs a quarter more per line; the compiler stops inlining it on its own
// once the conversion it is folded into grows.
[[gnu::always_inline]] inline field_copy copy_field(const char* p, char* out, bool even) {
    std::uint64_t bytes = eight_bytes_at(p);
    // The bytes before the first that is no digit, a "-" first counted as one, 7 at most, so
    // that the space after the field is among the eight bytes. The sign is looked at beside
    // the count, not before it.
    std::uint64_t negative = (bytes & 0xFF) == '-' ? 1 : 0;
    // A "-" is no digit: its top bit is set, and cleared here.
    std::uint64_t others = first_non_digit_flags(bytes) ^ negative << 7;
    auto length = static_cast<unsigned>(std::countr_zero(others) / 8);
    // A first digit from 1 to 9 (so at least one digit), or the field "0" alone; and a space
    // after the field.
    auto first = static_cast<unsigned char>(p[negative]);
    bool refused = p[length] != ' ';
    if (static_cast<unsigned char>(first - '1') >= 9)
        refused |= (bytes & 0xFFFF) != ('0' | ' ' << 8);
    unsigned written = length;
    if (even) {
        bytes &= ~(std::uint64_t{1} << ((8 * length - 8) & 63)); // (a refused field may be empty)
        if (negative && length == 2 && first == '1') {           // -1 made even is -0: "0"
            bytes >>= 8;
            written = 1;
        }
    }
    std::memcpy(out, &bytes, 8); // the field, the space after it, and bytes written over later
    return {p + 1 + length, out + 1 + written, refused};
}

} // namespace

bool write_whole_number_plane(std::string_view line) {
    if (line.size() < 17 || line.size() > longest_line) return false; // 9 fields, 8 spaces
    bool even = make_even; // in a register: the stores below could change a global
    // The first field reads no more than the line's first eight bytes; a line of decimals is
    // turned away there, before the copy.
    char first_field[8];
    field_copy f = copy_field(line.data(), first_field, even);
    if (f.refused) return false;
    // The rest is made where the channel's next bytes go; a line turned away leaves there only
    // bytes that are not counted.
    char* text = output_room(map_channel);
    std::memcpy(text, "( ", 2);
    std::memcpy(text + 2, first_field, 8);
    f.out = text + 2 + (f.out - first_field);
    char* padded = padded_line;
    std::memcpy(padded, line.data(), line.size());
    // Eight spaces at a time: the compiler may turn a memset of this size into a string
    // instruction that is slow to start.
    std::uint64_t spaces = every_byte(' ');
    for (std::size_t at = 0; at < slack; at += 8)
        std::memcpy(padded + line.size() + at, &spaces, 8);
    f.next = padded + (f.next - line.data());
    bool refused = false;
    // The fields one after the other, written out so that each one's steps are its own.
    f = copy_field(f.next, f.out, even);
    refused |= f.refused;
    f = copy_field(f.next, f.out, even);
    refused |= f.refused;
    std::memcpy(f.out - 1, " ) ( ", 5);
    f = copy_field(f.next, f.out + 4, even);
    refused |= f.refused;
    f = copy_field(f.next, f.out, even);
    refused |= f.refused;
    f = copy_field(f.next, f.out, even);
    refused |= f.refused;
    std::memcpy(f.out - 1, " ) ( ", 5);
    f = copy_field(f.next, f.out + 4, even);
    refused |= f.refused;
    f = copy_field(f.next, f.out, even);
    refused |= f.refused;
    f = copy_field(f.next, f.out, even);
    refused |= f.refused;
    if (refused) return false;
    // In three pieces: the compiler may copy the 34 bytes at once with a string instruction
    // that is slow to start.
    std::memcpy(f.out - 1, texture_words, 16);
    std::memcpy(f.out + 15, texture_words + 16, 16);
    std::memcpy(f.out + 31, texture_words + 32, 8);
    char* end = f.out - 1 + texture_text.size();
    output_taken(map_channel, static_cast<std::size_t>(end - text));
    return true;
}
