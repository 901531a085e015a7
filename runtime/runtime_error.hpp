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
// Closes every channel, writing what waits for its file, then writes "VORTALINE Runtime Error "
// with a sign and three digits, a line break, and a line that names the program and says in
// words what failed, such as "tri2brush: cannot create ROOM.MAP: Permission denied", then a line
// break; and ends the program with the number, as an unsigned byte, as exit status. The words
// are those given with the stop below for this number, or else a short general cause of the
// number; they are made before the channels close, since they may name a channel's file.
[[noreturn]] void runtime_error(int number);
// The same stop with cause as the words after the program's name: what was being done and why
// it failed ("writing ROOM.MAP: No space left on device"); names in it are code page 437 text.
[[noreturn]] void runtime_error(int number, std::string_view cause);
// Writes one line on standard error in the form of an error stop's cause line: the program's
// name, ": " and the words, code page 437 text shown as UTF-8 with control bytes as their
// pictures, so the line stays one line whatever a name holds. The screen text is written out
// first, so that a terminal shows the two in the order they were made. For refusals.
void print_cause_line(std::string_view words);
// Writes one warning on standard error in the form compilers write, which editors read to jump
// to the line: "ROOM.RAW:12: warning: " and the words, the file named as it is on disk, in code
// page 437 text shown as print_cause_line shows it. The line begins with the file, not with
// the program's name: an editor takes all that stands before ":12:" for the file.
void print_warning_line(std::string_view file, std::int64_t line, std::string_view words);
