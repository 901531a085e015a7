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
// A file name as it is spelled on disk, in UTF-8: printable ASCII as it is, every other byte as
// its character, the control bytes 0x01 to 0x1F and 0x7F as their pictures (the smiling face for
// 0x01, the house for 0x7F), so that each code page 437 name has one spelling on disk and no
// other. A NUL stays a NUL (no path holds one).
std::string cp437_name_utf8(std::string_view bytes);
// The code page 437 name that a name on disk (UTF-8) spells, the inverse of cp437_name_utf8; false
// when it spells none: bytes that are not UTF-8, a character the code page lacks, or a control
// character, whose raw byte no name is ever spelled with.
bool name_spelling(std::string_view utf8, std::string& spelling);
// UTF-8 text as code page 437: each character becomes its byte; characters the code page lacks
// are dropped; bytes that are not UTF-8 are taken as they are.
std::string utf8_to_cp437(std::string_view utf8);
// Text the user gave, UTF-8 or not, made fit to show on one line of a message: its characters as
// they are, but the control characters as the pictures of code page 437, and the bytes that are
// not UTF-8, and the C1 controls (which some terminals obey), as the code page 437 characters of
// their bytes. Nothing in it can move the cursor, end the line or start an escape sequence.
std::string given_text_utf8(std::string_view given);
// How the characters of a line given as an answer fit code page 437, one to one: all of them;
// one the code page lacks; one that becomes CR or LF (the line break itself, the note, the ring);
// another control character, whose picture and raw byte would be one answer; or a byte that is
// not UTF-8, which could be taken for more than one character.
enum class answer_fit { fits, lacking, line_break, control, not_utf8 };
struct answer_check {
    answer_fit fit;
    std::size_t length; // the bytes of code page 437 the line becomes, counted up to a misfit
    std::string misfit; // the character or byte that does not fit, as it was given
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
