// Every escape sequence the programs write to a terminal, spelled once: the line editor's
// drawing, the cursor it hides, its bracketed paste, and the progress line. A dumb terminal gets
// none of them.
#pragma once

#include <string>
#include <string_view>

inline constexpr std::string_view hide_cursor = "\x1b[?25l";
inline constexpr std::string_view show_cursor = "\x1b[?25h";
// Bracketed paste on and off: while it is on, the terminal sends pasted text between the keys
// ESC [ 200 ~ and ESC [ 201 ~.
inline constexpr std::string_view bracketed_paste_on = "\x1b[?2004h";
inline constexpr std::string_view bracketed_paste_off = "\x1b[?2004l";
// Colours exchanged, for the character at the editing position, and back.
inline constexpr std::string_view reverse_video = "\x1b[7m";
inline constexpr std::string_view normal_video = "\x1b[27m";
// Erases from the cursor to the end of the screen, or to the end of its row.
inline constexpr std::string_view erase_below = "\x1b[J";
inline constexpr std::string_view erase_row_end = "\x1b[K";
// Back to column 0, where a passing line (the progress line) began, and the row cleared.
inline constexpr std::string_view erase_passing_line_text = "\r\x1b[K";

// Moves the cursor up by rows; nothing for 0. The terminal stops it at the top row.
inline std::string cursor_up(long rows) {
    return rows > 0 ? "\x1b[" + std::to_string(rows) + "A" : std::string();
}
// Moves the cursor right by columns; nothing for 0.
inline std::string cursor_right(long columns) {
    return columns > 0 ? "\x1b[" + std::to_string(columns) + "C" : std::string();
}
