// The two ways a program ends: the normal end after its last statement, and the error stop that
// any failure the runtime detects takes at once; and the other lines on standard error written
// in the stop's form.
#pragma once

#include <cstdint>
#include <string_view>

// Sets the program up: Ctrl+C and file size signals ignored, the terminal restored on a fatal
// signal. Called first by every program, with the name its error stops give.
void start_program(std::string_view program_name);
// The normal end after the last statement: channels closed, screen flushed, the exit status.
[[noreturn]] void end_program(int status);
// The error stop: every channel closed, then "VORTALINE Runtime Error " with a sign and three
// digits, and a line "tri2brush: " and the words for the number; the number, as an unsigned
// byte, is the exit status.
[[noreturn]] void runtime_error(int number);
// The same stop with cause as the words: what was being done and why it failed
// ("writing ROOM.MAP: No space left on device"); names in it are code page 437 text.
[[noreturn]] void runtime_error(int number, std::string_view cause);
// A line on standard error in the form of the stop's cause line, "tri2brush: " and the words,
// after the screen's text: for refusals.
void print_cause_line(std::string_view words);
// A warning on standard error in the form compilers write: "ROOM.RAW:12: warning: " and the
// words, the file named as it is on disk.
void print_warning_line(std::string_view file, std::int64_t line, std::string_view words);
