// Text files on numbered channels 0 to 99, read by lines and written through 2048-byte buffers.
// Positions and lengths are 64-bit byte offsets from the start of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Opens an existing file for reading on the channel. (The programs open their files by path,
// conversion_files.hpp; the tests open files by name with this and open_output.)
void open_input(int channel, std::string_view name);
// Creates the file, or empties an existing one, for writing on the channel. False, with nothing
// emptied or written and the channel left free, when the file is one already open on a channel
// (the input, reached through a link or another name): writing it would destroy it.
bool open_output(int channel, std::string_view name);
// The length of the file in bytes; 0 for a free channel.
std::int64_t file_length(int channel);
// The most bytes read_line gives at once: a longer line comes in pieces of this many bytes.
inline constexpr std::size_t longest_line = 261;
// The next line: up to LF, without it and one CR before it, at most 261 bytes, cut at a NUL. A
// last line that the file ends inside is read as if an LF followed it, less a Ctrl+Z that is
// the file's last byte; with not a byte left (or only that Ctrl+Z) the program stops with 62.
// The programs read with the two forms below; the tests hold those against this one.
std::string read_line(int channel);
// The same line as read_line, put into line in place of what it held; its storage is reused, so
// reading into one string allocates nothing once it has held a line of 261 bytes.
void read_line_into(int channel, std::string& line);
// The same line as read_line, as a view that stays valid until the next operation on the channel:
// into the channel's buffer when the whole line lies in it, else into storage the channel keeps.
std::string_view read_line_view(int channel);
// True when nothing more can be read: no byte left, or just one final Ctrl+Z.
bool end_of_file(int channel);
// The offset of the byte that the next read_line returns first; 0 for a free channel.
std::int64_t file_position(int channel);
// Moves the read position to offset; buffered output is written first.
void set_file_position(int channel, std::int64_t offset);
// Where the input stands, for the cause of an error stop: the name of the open input channel
// with the lowest number and the line of the file in which the last line read lies, as
// "ROOM.RAW, line 12"; the name alone before the first line; "" with no input open.
std::string input_place();
// The file open on the channel as it is named on disk (code page 437), for messages; "" for a
// channel that is not open.
std::string channel_file_name(int channel);
// The line of the file, counted from 1, in which the last line read from the input channel lies
// (a piece of a longer line lies in that line); 0 before the first line.
std::int64_t line_number(int channel);
// The line of the file in which the byte before offset lies, for an offset the input channel
// has read up to: the line that ends there when it is a line's start; 0 for offset 0.
std::int64_t line_before(int channel, std::int64_t offset);

// What reading met that a line does not show, marked as it happens so that a program pays for
// it only on the lines that have something to tell: a read that stopped inside its line, which
// is longer than a read gives, so the next read gives more of it; a read that gave such a later
// piece; a line cut at a NUL.
inline constexpr unsigned stopped_inside_line = 1, later_piece = 2, cut_at_nul = 4;
// The marks of the reads since they were last taken; 0 for nearly every line, and for a free
// channel.
unsigned read_marks(int channel);
// Gives the marks and takes them, except that a read that stopped inside its line leaves the
// mark later_piece for the read after it. A move of the read position sets the marks anew: a
// later piece when the position lies inside a line, else none.
unsigned take_read_marks(int channel);
// Closes every open channel, from 99 down to 0, writing what their buffers hold, held bytes
// first (below).
void close_all();
// Waits until the writer thread has written every full buffer handed to it; a buffer it could
// not write stops the program with that failure, as it would have stopped when the buffer was
// handed over. The error stop asks first, so that a write that failed before it is the stop.
void wait_for_output();

// Output held back, for output whose shape depends on what comes later. From hold_output on,
// the bytes printed to the output channel wait in a side buffer instead of going to the file;
// when they would grow past limit bytes, the held ones go out first as they stand and holding
// ends, so the side buffer never holds more than limit. Bytes made at output_room are not held:
// holding must have ended before it is used. An error stop writes the held bytes as they stand.
void hold_output(int channel, std::size_t limit);
// True while the channel holds bytes back.
bool output_held(int channel);
// Ends holding: the held bytes go out as they stand.
void release_output(int channel);
// Ends holding: the held bytes go out without their first line (up to and including its LF).
void release_output_after_first_line(int channel);
// Puts bytes into the output buffer of the channel (the print operations use it).
void write_channel(int channel, std::string_view bytes);
// The most bytes that may be put at output_room before output_taken counts them.
constexpr std::size_t output_room_size = 512;
// Where the next bytes printed to the output channel go in its buffer, with room for
// output_room_size bytes: a line can be made there in place. Checks the channel as a print does.
char* output_room(int channel);
// Counts size bytes (at most output_room_size) put at output_room as printed: the same as
// write_channel of them, the buffer written to the file whenever 2048 bytes are full.
void output_taken(int channel, std::size_t size);
