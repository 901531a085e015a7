/*
 * Translates between code page 437 bytes and UTF-8, with one constant table serving both
 * directions. Going out, a byte indexes the table and append_utf8 encodes the character found; the
 * three such functions differ only in which bytes they let through raw. Coming in, decode_utf8
 * takes one character at a time and cp437_byte searches the table for it. A decoded length of 0
 * means malformed input, and the callers part there: name_spelling refuses, utf8_to_cp437 copies
 * the byte, given_text_utf8 shows it as a picture, check_answer_text reports it. Nothing here
 * keeps state between calls.
 */
#include "cp437.hpp"

namespace {

// The character of every code page 437 byte, with the pictures for the control bytes.
const char32_t pictures[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C, // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F, // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F, // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0, // F8
};

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // The lead byte takes the bits above the low six: U+00E9 gives 0xC0 | 3 and 0x80 | 0x29,
        // the bytes C3 A9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 character at text[i]; gives its length, or 0 when the bytes there are not
// a well-formed, shortest-form UTF-8 character: the lead byte's range leaves out the overlong
// two-byte forms and everything past U+13FFFF, the value checks the overlong three- and four-byte
// forms, the surrogates and what lies past U+10FFFF.
int decode_utf8(std::string_view text, std::size_t i, char32_t& c) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b = byte(i);
    int length = utf8_length(b);
    // This must come before the loop below, which reads the continuation bytes without a bounds
    // check of its own: a character cut off by the end of the text counts as malformed.
    if (length == 0 || i + length > text.size()) return 0;
    if (length == 1) {
        c = b;
        return 1;
    }
    // The shift leaves just the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
    // 0x07 for four. From here on c is overwritten even when 0 is returned, so it means something
    // only with a nonzero length.
    c = b & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if (!is_utf8_continuation(byte(i + k))) return 0;
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    // Indexed by length. E0 80 80, for example, passes the continuation test but decodes to 0,
    // below 0x800, and is refused.
    static const char32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return length;
}

} // namespace

// Gives 0 for a byte that can begin no character: a continuation byte (0x80 to 0xBF), C0 and C1,
// and F5 upwards.
int utf8_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

int cp437_byte(char32_t code_point) {
    if (code_point < 0x80) return static_cast<int>(code_point);
    // Byte 0 is left out because its picture is the space, which the ASCII return has already
    // answered as 0x20. 0x7F is searched, as its picture U+2302 lies outside ASCII.
    for (int b = 1; b < 256; ++b) {
        if (b >= 0x20 && b < 0x7F) continue;
        if (pictures[b] == code_point) return b;
    }
    return -1;
}

std::string cp437_screen_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (unsigned char b : bytes) {
        // ESC is not among the exceptions, so it comes out as the arrow U+2190 and text cannot
        // start a terminal escape sequence.
        if (b == '\r' || b == '\n' || b == '\a' || (b >= 0x20 && b < 0x7F))
            out += static_cast<char>(b);
        else
            append_utf8(out, pictures[b]);
    }
    return out;
}

std::string cp437_line_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    // No byte is let through: LF becomes U+25D9 and CR becomes U+266A.
    for (unsigned char b : bytes) append_utf8(out, pictures[b]);
    return out;
}

std::string cp437_name_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        // NUL stays a NUL, since its picture would make it indistinguishable from a space. Other
        // control bytes become pictures, 0x07 giving U+2022, which name_spelling turns back into
        // 0x07.
        if (b == 0 || (b >= 0x20 && b < 0x7F))
            out += static_cast<char>(b);
        else
            append_utf8(out, pictures[b]);
    }
    return out;
}

// The way back from cp437_name_utf8 for names without a NUL. On false, spelling holds the part
// converted before the character that failed, so it is of use only on true; an empty name gives
// true and an empty spelling.
bool name_spelling(std::string_view utf8, std::string& spelling) {
    spelling.clear();
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        int length = decode_utf8(utf8, i, c);
        if (length == 0) return false;
        // A raw control byte spells nothing: the byte's own spelling is its picture.
        if (c < 0x80 && (c < 0x20 || c == 0x7F)) return false;
        int b = cp437_byte(c);
        if (b < 0) return false;
        spelling += static_cast<char>(b);
        i += static_cast<std::size_t>(length);
    }
    return true;
}

std::string utf8_to_cp437(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        int length = decode_utf8(utf8, i, c);
        if (length == 0) {
            // Stepping a single byte lets decoding pick up again at the next well-formed
            // character. The result can't be reversed: a lone 0x82 and the UTF-8 pair C3 A9 both
            // give 0x82.
            out += utf8[i];
            ++i;
            continue;
        }
        int b = cp437_byte(c);
        if (b >= 0) out += static_cast<char>(b);
        i += length;
    }
    return out;
}

std::string given_text_utf8(std::string_view given) {
    std::string out;
    out.reserve(given.size());
    for (std::size_t i = 0; i < given.size();) {
        char32_t c = 0;
        int length = decode_utf8(given, i, c);
        if (length == 0 || (c >= 0x80 && c < 0xA0)) {
            // Not UTF-8, or a C1 control: each byte as its code page 437 character.
            int bytes = length == 0 ? 1 : length;
            // The C1 control U+0085 arrives as C2 85 and is shown as two characters, U+252C and
            // U+00E0.
            for (int k = 0; k < bytes; ++k)
                append_utf8(out, pictures[static_cast<unsigned char>(given[i + k])]);
            i += bytes;
            continue;
        }
        append_utf8(out, c < 0x20 || c == 0x7F ? pictures[c] : c);
        i += length;
    }
    return out;
}

// Stops at the first character that does not fit. The length counts characters, not bytes, and on
// a misfit only those before it: for U+00E9 followed by U+20AC it is 1, with the three bytes of
// U+20AC as the misfit.
answer_check check_answer_text(std::string_view given) {
    answer_check check{answer_fit::fits, 0, std::string()};
    for (std::size_t i = 0; i < given.size(); ++check.length) {
        char32_t c = 0;
        int length = decode_utf8(given, i, c);
        int b = length == 0 ? -1 : cp437_byte(c);
        // The order matters: a failed decode also has b = -1, and CR and LF are also below 0x20.
        // Line breaks are tested on the resulting byte, so the picture U+266A, which maps to 0x0D,
        // counts as one too; controls are tested on the character itself, so the picture U+263A
        // fits although its byte is 0x01.
        answer_fit fit = length == 0              ? answer_fit::not_utf8
                         : b < 0                  ? answer_fit::lacking
                         : b == '\r' || b == '\n' ? answer_fit::line_break
                         : c < 0x20 || c == 0x7F  ? answer_fit::control
                                                  : answer_fit::fits;
        if (fit != answer_fit::fits) {
            check.fit = fit;
            check.misfit =
                std::string(given.substr(i, length == 0 ? 1 : static_cast<std::size_t>(length)));
            return check;
        }
        i += static_cast<std::size_t>(length);
    }
    return check;
}
