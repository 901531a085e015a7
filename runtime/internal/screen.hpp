// The screen: code page 437 text going out on standard output as UTF-8, buffered, with the
// cursor's column counted so that the line editor can draw right after a prompt.
#pragma once

#include <string_view>

// Adds screen text (code page 437 bytes) to the buffer; text holding a line feed is written out
// at once, so every finished line is seen when it is printed.
void screen_text(std::string_view bytes);
// Adds a name (code page 437 bytes) to the buffer as screen text in which every byte is a
// character: a control byte shows as its picture, so a name that holds the bell (•) does not
// ring it and none can move the cursor.
void screen_name(std::string_view bytes);
// Adds bytes that go to the terminal as they are (escape sequences, UTF-8 already made); they do
// not change the column count.
void screen_control(std::string_view bytes);
// Writes out everything buffered. A screen that cannot be written (a closed pipe, a full disk,
// a hung-up terminal) is given up: its output is dropped from then on and the program goes on.
void screen_flush();
// Counts a line break that the terminal showed by itself, its echo of a line typed in its own
// line editing: the cursor stands at the start of the next row, and nothing is written.
void screen_row_begun();
// The cursor's column as counted: the characters written since the last CR or LF.
long screen_column();
// The screen text written since the last CR or LF (the prompt, while a line is edited).
std::string_view screen_row_text();
