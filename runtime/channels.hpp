// Text files on numbered channels 0 to 99, read by lines and written through 2048-byte buffers,
// as the programs use them. Positions and lengths are 64-bit byte offsets from the file's start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The most bytes a read gives at once: a longer line comes in pieces of this many bytes.
inline constexpr std::size_t longest_line = 261;
// The next line, up to LF, without it and a CR before it, cut at a NUL; a last line without LF
// counts, a final Ctrl+Z does not. With nothing left the program stops with 62.
void read_line_into(int channel, std::string& line);
// The same line as a view into the channel's storage, valid until the next operation on it.
std::string_view read_line_view(int channel);
// True when nothing more can be read: no byte left, or just one final Ctrl+Z.
bool end_of_file(int channel);
// The length of the file in bytes; 0 for a free channel.
std::int64_t file_length(int channel);
// The offset of the byte the next read gives first; 0 for a free channel.
std::int64_t file_position(int channel);
// Moves the read position to offset; buffered output is written first.
void set_file_position(int channel, std::int64_t offset);
// The line of the file, from 1, in which the last line read lies; 0 before the first.
std::int64_t line_number(int channel);
// The line in which the byte before offset lies, for an offset read up to; 0 for offset 0.
std::int64_t line_before(int channel, std::int64_t offset);
// The file open on the channel as it is named on disk (code page 437); "" when none is.
std::string channel_file_name(int channel);

// The read marks: what reading met that a line does not show (channels.cpp says when each is
// set). A line read after a piece of a longer one is a later piece; a NUL cut the line.
inline constexpr unsigned later_piece = 2, cut_at_nul = 4;
// The marks of the reads since they were last taken; 0 for nearly every line.
unsigned read_marks(int channel);
// Gives the marks and takes them.
unsigned take_read_marks(int channel);

// From here on the channel's printed bytes are held back, limit bytes at most: past it the held
// bytes go out as they stand and holding ends.
void hold_output(int channel, std::size_t limit);
// True while the channel holds bytes back.
bool output_held(int channel);
// Ends holding: the held bytes go out as they stand.
void release_output(int channel);
// Ends holding: the held bytes go out without their first line (up to and including its LF).
void release_output_after_first_line(int channel);
// The most bytes that may be made at output_room before output_taken counts them.
inline constexpr std::size_t output_room_size = 512;
// Where the channel's next printed bytes go, with room for output_room_size: a line is made in
// place there. Never while bytes are held.
char* output_room(int channel);
// Counts size bytes made at output_room as printed.
void output_taken(int channel, std::size_t size);

// Closes every open channel, from 99 down to 0, writing what waits for each file.
void close_all();
