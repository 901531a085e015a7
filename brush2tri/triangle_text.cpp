#include "triangle_text.hpp"

#include "digit_runs.hpp"
#include "triangle_text_internal.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Marks the zero bytes of the eight bytes. A byte that is not zero is marked too only when it is
// 0x01 right above a marked byte (the borrow runs upward). Such a mark only sends a line to the
// rule's pass; a zero byte is never missed.
std::uint64_t zero_bytes(std::uint64_t bytes) {
    return (bytes - every_byte(0x01)) & ~bytes & every_byte(0x80);
}

// Copies count bytes sixteen at a time, from a text with the slack after it.
char* copy_run(char* out, const char* from, std::size_t count) {
    for (std::size_t done = 0; done < count; done += 16) std::memcpy(out + done, from + done, 16);
    return out + count;
}

// Some byte from text up to before end is "(", or two in a row are spaces. end has the slack
// after it, whose first eight bytes are overwritten with "x", so that the blocks of eight need
// no stop inside them.
bool holds_bracket_or_double_space(const char* text, char* end) {
    std::size_t length = static_cast<std::size_t>(end - text);
    if (std::memchr(text, '(', length)) return true;
    std::memset(end, 'x', 8);
    // A byte and the one after it are both spaces where the two, each made zero for a space by
    // the exclusive or, are zero together.
    std::uint64_t found = 0;
    for (const char* p = text; p < end; p += 8) {
        std::uint64_t here = eight_bytes_at(p) ^ every_byte(' ');
        std::uint64_t next = eight_bytes_at(p + 1) ^ every_byte(' ');
        found |= zero_bytes(here | next);
    }
    return found != 0;
}

// The layout level editors write: "( " T1 " ) ( " T2 " ) ( " T3 " ) " and then the texture
// part, where no T is empty, begins or ends with a space, or holds "(" or two spaces in a row
// (a ")" it cannot hold: close[] are the first three). For such a line the steps give
// T1 " " T2 " " T3: the cut keeps "( T1 ) ( T2 ) ( T3 ) " and the trimming drops its last
// space; deleting the parentheses leaves " T1   T2   T3 "; the trimming drops the outer spaces;
// and collapsing the runs makes each "   " one space, while the T hold no run to collapse and
// no space at their ends to join a run. So the T are copied with a space between them, and
// then that text is looked at: a "(" in it, two spaces in a row (also where a T ends or begins
// with a space) or a space at either end mean the line is not of this layout. Writes the text
// at out (with the slack after it) and gives its end, or null for any other line.
char* editor_layout_text(std::string_view line, const std::size_t (&close)[3], char* out) {
    const char* s = line.data();
    std::size_t p1 = close[0], p2 = close[1], p3 = close[2];
    // The T are copied sixteen bytes at a time; reading past T3 must stay inside the line.
    if (p1 < 4 || p2 < p1 + 6 || p3 < p2 + 6 || p3 + 14 >= line.size()) return nullptr;
    bool framed = s[0] == '(' && s[1] == ' ' && s[p1 - 1] == ' ' && s[p1 + 1] == ' ' &&
                  s[p1 + 2] == '(' && s[p1 + 3] == ' ' && s[p2 - 1] == ' ' && s[p2 + 1] == ' ' &&
                  s[p2 + 2] == '(' && s[p2 + 3] == ' ' && s[p3 - 1] == ' ' && s[p3 + 1] == ' ';
    if (!framed) return nullptr;
    char* start = out;
    out = copy_run(out, s + 2, p1 - 3);
    *out++ = ' ';
    out = copy_run(out, s + p1 + 4, p2 - p1 - 5);
    *out++ = ' ';
    out = copy_run(out, s + p2 + 4, p3 - p2 - 5);
    if (*start == ' ' || out[-1] == ' ' || holds_bracket_or_double_space(start, out))
        return nullptr;
    return out;
}

} // namespace

char* triangle_text_scalar(std::string_view plane_line, char* out) {
    // The third ")" is looked for among all characters but the last, so that the one character
    // after it always exists.
    if (plane_line.size() < 2) return nullptr;
    const char* begin = plane_line.data();
    const char* last = begin + plane_line.size() - 1;
    const char* after = begin; // the character after the last ")" found
    std::size_t close[3];
    for (std::size_t& at : close) {
        const char* found = static_cast<const char*>(
            std::memchr(after, ')', static_cast<std::size_t>(last - after)));
        if (!found) return nullptr;
        at = static_cast<std::size_t>(found - begin);
        after = found + 1;
    }
    char* end = editor_layout_text(plane_line, close, out);
    if (end) return end;

    // Keep the third ")" and the character after it; the texture part goes. Then, in one pass:
    // the parentheses are deleted (not replaced, so groups written without spaces run
    // together), and a space is kept only after a kept character that is no space, which drops
    // the spaces at the start and makes every run of spaces one; a space left at the end goes.
    // Only the space byte counts; a tab stays wherever it stands. The pass has no branches
    // that depend on the characters, as digits and spaces alternate without a pattern.
    char* start = out;
    char kept_before = ' ';
    for (const char* c = begin; c <= after; ++c) {
        bool drop = *c == '(' || *c == ')' || (*c == ' ' && kept_before == ' ');
        *out = *c;
        out += !drop;
        kept_before = drop ? kept_before : *c;
    }
    if (out != start && out[-1] == ' ') --out;
    return out;
}

#ifdef HAVE_SSE2

char* triangle_text_sse2(std::string_view plane_line, char* out) {
    // The editor layout "( T1 ) ( T2 ) ( T3 ) " (see editor_layout_text), taken one group at a
    // time from the start t of its T: blocks of sixteen bytes from t are copied to out, and in
    // each the ")" and the bad bytes are marked: a "(", or a space with a space after it. The
    // first ")" ends the group; with no bad byte from t up to the space before that ")", T
    // neither holds "(" nor two spaces in a row nor ends with a space, and neither can it hold a
    // ")". So the three ")" found are the first three, and T1 " " T2 " " T3 is the text. Any
    // other line, and one whose blocks would be read past its end, takes the scalar steps.
    // A block read from at most last_block ends inside the line, and a ")" in it stands two
    // bytes or more before the line's end: the byte after it is there, and it is not the last.
    // The first block, from byte 2, needs a line of 19 bytes.
    if (plane_line.size() < 19) return triangle_text_scalar(plane_line, out);
    const char* s = plane_line.data();
    const char* last_block = s + plane_line.size() - 17;
    const __m128i close = _mm_set1_epi8(')'), open = _mm_set1_epi8('('), space = _mm_set1_epi8(' ');
    char* start = out;
    const char* t = s + 2;
    for (int group = 0; group < 3; ++group) {
        // "( " before T, and T does not begin with a space.
        if (t > last_block || t[-2] != '(' || t[-1] != ' ' || t[0] == ' ')
            return triangle_text_scalar(plane_line, start);
        const char* block = t;
        char* to = out;
        unsigned closes = 0, bad = 0;
        for (;;) {
            __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
            __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 1));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), bytes);
            __m128i blank =
                _mm_and_si128(_mm_cmpeq_epi8(bytes, space), _mm_cmpeq_epi8(next, space));
            bad = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, open), blank)));
            closes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, close)));
            if (closes != 0) break;
            block += 16;
            to += 16;
            if (bad != 0 || block > last_block) return triangle_text_scalar(plane_line, start);
        }
        // The ")" at block + k with a space on each side; T is the bytes from t up to the space
        // before it, not empty.
        int k = std::countr_zero(closes);
        const char* paren = block + k;
        if (paren - t < 2 || paren[-1] != ' ' || paren[1] != ' ' ||
            ((bad << 1) & ((1u << k) - 1)) != 0)
            return triangle_text_scalar(plane_line, start);
        out += paren - 1 - t;
        *out++ = ' ';
        t = paren + 4;
    }
    return out - 1;
}

#endif

char* triangle_text_at(std::string_view plane_line, char* out) {
#ifdef HAVE_SSE2
    return triangle_text_sse2(plane_line, out);
#else
    return triangle_text_scalar(plane_line, out);
#endif
}
