// Code page 437 <-> Unicode, for the screen, the keyboard and file names.
#pragma once

#include <string>
#include <string_view>

// The Unicode character of a code page 437 byte; bytes below 0x20 and 0x7F give their pictures
// (0x00 gives a space, 0x01 gives U+263A, 0x7F gives U+2302).
char32_t cp437_picture(unsigned char byte);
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
