// The channels beyond what the programs use: opening by name and by path, the reference form of
// the line read, the third read mark, the cause of an error stop, the wait for the writer
// thread, and the bytes the print operations put in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Opens an existing file for reading on the channel. (The programs open their files by path,
// below; the tests open files by name with this and open_output.)
void open_input(int channel, std::string_view name);
// Creates the file, or empties an existing one, for writing on the channel. False, with nothing
// emptied or written and the channel left free, when the file is one open on a channel already.
bool open_output(int channel, std::string_view name);
// Opens the existing file at path (UTF-8) for reading on the channel, for a conversion, whose
// files are found before they are opened.
void open_input_path(int channel, const std::string& path);
// Opens the file at path for writing on the channel, as open_output opens a name.
bool open_output_path(int channel, const std::string& path);

// The line that read_line_into and read_line_view give, as a string of its own: the programs
// read with those two, and the tests hold them against this one.
std::string read_line(int channel);
// The read mark of a read that stopped inside its line, whose next read gives a later piece.
inline constexpr unsigned stopped_inside_line = 1;

// Where the input stands, for the cause of an error stop: "ROOM.RAW, line 12" for the open input
// of the lowest channel number, the name alone before its first line, "" with none open.
std::string input_place();
// Waits until the writer thread has written every buffer handed to it; one it could not write
// stops the program with that failure. The error stop asks first.
void wait_for_output();
// Puts bytes into the channel's output buffer (the print operations use it).
void write_channel(int channel, std::string_view bytes);
