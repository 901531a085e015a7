// Code page 437 <-> Unicode, for the screen, the keyboard and file names.
#pragma once

#include <string>
#include <string_view>

// The code page 437 byte of a Unicode character, or -1 when the code page lacks it. ASCII maps to
// itself (controls included); the pictures of the control bytes map back to those bytes.
int cp437_byte(char32_t code_point);

// Screen text as UTF-8: CR, LF and BEL stay controls, every other byte becomes its picture.
std::string cp437_screen_utf8(std::string_view bytes);
// Text for a message line as UTF-8: every byte becomes its character, the control bytes their
// pictures too, so the text stays on one line whatever a file name holds.
std::string cp437_line_utf8(std::string_view bytes);
// A file name as UTF-8: bytes below 0x80 stay as they are, the others become their letters.
std::string cp437_name_utf8(std::string_view bytes);
// UTF-8 text as code page 437: each character becomes its byte; characters the code page lacks
// are dropped; bytes that are not UTF-8 are taken as they are.
std::string utf8_to_cp437(std::string_view utf8);
// True when the UTF-8 text holds only characters that code page 437 has (so a name can match).
bool utf8_fits_cp437(std::string_view utf8);
// Text the user gave, UTF-8 or not, made fit to show on one line of a message: its characters as
// they are, but the control characters as the pictures of code page 437, and the bytes that are
// not UTF-8, and the C1 controls (which some terminals obey), as the code page 437 characters of
// their bytes. Nothing in it can move the cursor, end the line or start an escape sequence.
std::string given_text_utf8(std::string_view given);
// How the characters of a line given as an answer (UTF-8, and bytes that are not UTF-8 taken as
// they are) fit code page 437: all of them, one the code page lacks, or one that becomes CR or LF.
enum class answer_fit { fits, lacking, line_break };
struct answer_check {
    answer_fit fit;
    std::size_t length; // the bytes of code page 437 the line becomes, counted up to a misfit
    std::string misfit; // the character that does not fit, as it was given
};
answer_check check_answer_text(std::string_view given);

// The UTF-8 decoder behind the two above, for text that comes a byte at a time (the keyboard, a
// piped answer): the length of the character that the byte begins, 1 for ASCII, 2 to 4 for a
// lead byte (0xC2 to 0xDF, 0xE0 to 0xEF, 0xF0 to 0xF4), and 0 for a byte that begins none (a
// continuation byte, or one that no shortest form up to U+10FFFF begins). The bytes after a lead
// byte may still not make a character; the conversions above tell.
int utf8_length(unsigned char lead);
// True for a continuation byte, 0x80 to 0xBF.
inline bool is_utf8_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}
