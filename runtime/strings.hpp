// String operations on byte strings of code page 437.
//
// A string is a std::string used as a value: any byte 0 to 255 may occur, NUL included.
// Positions are 1-based and a search result of 0 means "not found". Equality is ==,
// which compares lengths first and then bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// No string may be longer than this; a longer result of concat stops the program with error 14.
// The programs' strings stay far below it: an answer has at most 255 bytes, a line 261.
inline constexpr std::size_t string_limit = 32760;

// a to z and the eight code page 437 letters that have capitals become capitals.
std::string upper_case(std::string_view text);
// Without the space bytes (0x20) at both ends; tabs and all other bytes stay.
std::string trim_spaces(std::string_view text);
// The bytes trim_spaces gives, as a view into text: nothing is copied.
std::string_view trim_spaces_view(std::string_view text);
// Position of the first occurrence of pattern, or 0 (also for an empty text or pattern).
int find_text(std::string_view text, std::string_view pattern);
// Position of the last occurrence of pattern, or 0.
int find_last_text(std::string_view text, std::string_view pattern);
// At most count bytes from position start; a start of 0 or less counts as 1.
std::string mid_text(std::string_view text, std::int16_t start, std::uint16_t count);
// The first n bytes of text, or all of it when it is shorter.
std::string left_text(std::string_view text, std::uint16_t n);
// The string of the one byte (0 to 255).
std::string char_text(int byte);
// The bytes of a followed by the bytes of b; stops with error 14 past string_limit. No program
// calls it: they join their short strings with std::string, and the tests check the limit here.
std::string concat(std::string_view a, std::string_view b);
