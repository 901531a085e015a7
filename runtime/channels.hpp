// Text files on numbered channels 0 to 99, read by lines and written through 2048-byte buffers.
// Positions and lengths are 64-bit byte offsets from the start of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Opens an existing file for reading on the channel.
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
// Closes every open channel, from 99 down to 0, writing what their buffers hold.
void close_all();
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
