// The channels: a table of 100 numbers over at most 32 open files, each with a buffer of 2048
// bytes.
//
// Lines. A read gives the bytes up to the next LF, without it and one CR before it, at most 261
// of them (longest_line): a longer line comes in pieces. A NUL cuts the line there, the rest up
// to the LF is dropped. A last line that the file ends inside is read as if an LF followed it,
// less a Ctrl+Z that is the file's last byte; with not a byte left (or only that Ctrl+Z) the
// program stops with 62. read_line_into reuses the string's storage, so reading into one string
// allocates nothing once it has held a line of 261 bytes; read_line_view points into the buffer
// when the whole line lies in it, else into the line storage of the channel. The line number of
// a piece is that of the line it lies in; line_before gives, for an offset that is a line's
// start, the line that ends there.
//
// Read marks. What reading met that a line does not show is marked as it happens, so that a
// program pays for it only on the lines that have something to tell: a read that stopped inside
// its line (stopped_inside_line), which is longer than a read gives, so that the next read gives
// more of it; a read that gave such a later piece (later_piece); a line cut at a NUL
// (cut_at_nul). Taking the marks leaves later_piece for the read after one that stopped inside
// its line. A move of the read position sets them anew: later_piece when the position lies
// inside a line, else none.
//
// Held output, for output whose shape depends on what comes later. From hold_output on, the
// bytes printed to the channel wait in a side buffer instead of going to the file; when they
// would grow past the limit, the held ones go out first as they stand and holding ends, so the
// side buffer never holds more than the limit. Bytes made at output_room are not held: holding
// must have ended before it is used. Closing, and an error stop, write the held bytes as they
// stand, before the rest of the buffer.
//
// Output. Bytes printed, or made at output_room and counted by output_taken, go into the buffer;
// whenever 2048 bytes are full they are handed to the writer thread (output_writer.hpp), which
// writes them while the conversion goes on.
#include "channels.hpp"

#include "channels_internal.hpp"
#include "cp437.hpp"
#include "file_identity.hpp"
#include "files_io.hpp"
#include "name_lookup.hpp"
#include "output_writer.hpp"
#include "progress.hpp"
#include "runtime_error.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

static_assert(sizeof(off_t) >= 8, "positions past 4 GiB need 64-bit file offsets");
static_assert(writer_buffer_size == 2048 + output_room_size, "the writer's buffers are channels'");

namespace {

constexpr int channel_count = 100;
constexpr int most_files = 32;
constexpr int buffer_size = 2048;
constexpr char ctrl_z = 0x1A;

// One file open on a channel.
struct file_record {
    bool in_use;
    bool is_input;
    int fd;
    std::string name;           // the path as it is on disk in code page 437, for messages
    std::string path;           // the path it was opened at, UTF-8
    std::string line;           // read_line_view: a line that did not lie in the buffer
    unsigned marks;             // input: the read marks not yet taken
    unsigned marks_before;      // input: the marks before read_line_into took the last line
    bool holding;               // output: printed bytes are held back, not yet to be written
    int held_from;              // output: where they begin in the buffer, while they fit there
    std::size_t hold_limit;     // output: the most bytes held before they go out as they stand
    std::string held;           // output: the bytes held back once they no longer fit the buffer
    std::int64_t buffer_offset; // the file offset of buffer[0]
    int index;                  // input: the next byte to read; output: the bytes held
    int count;                  // input: the valid bytes in the buffer
    int nul_from;               // input: no NUL lies in the buffer from here up to nul_at,
    int nul_at;                 // where one lies or the valid bytes end (when not above count)
    std::int64_t lines_ended;   // input: the LFs taken before the read position, if counted
    bool lines_counted;         // false once the position moved where the count cannot follow
    std::int64_t line_start;    // where the line that read_line_into took last began, or -1
    std::int64_t lines_before;  // lines_ended at that start
    char* buffer;               // the channel's 2048 bytes, with room past them for output_room:
                                // its own, or for an output a block of the writer's ring
    char own_buffer[buffer_size + output_room_size];
};

file_record records[most_files];
file_record* channel_table[channel_count];

// The stops, each made in a function of its own: the words are put together only when a stop
// comes, and the paths that run for every line stay as short as they were.

// A misused channel: "channel N" and the words.
[[noreturn, gnu::cold, gnu::noinline]] void channel_stop(int number, int channel,
                                                         const char* words) {
    runtime_error(number, "channel " + std::to_string(channel) + words);
}

// A failure with a file: what was being done, the file's name, and why; what errno says when
// why is null.
[[noreturn, gnu::cold, gnu::noinline]] void file_stop(int number, const file_record& file,
                                                      const char* doing, const char* why) {
    runtime_error(number, doing + file.name + ": " + (why ? why : std::strerror(errno)));
}

// The open channel for reading, printing or positioning; stops on a bad number or a free slot.
file_record& open_channel(int channel) {
    if (channel < 0 || channel >= channel_count) channel_stop(21, channel, " is outside 0 to 99");
    if (!channel_table[channel]) channel_stop(24, channel, " is not open");
    return *channel_table[channel];
}

// The open channel for the two queries that give 0 for a channel not open; null then.
file_record* channel_or_null(int channel) {
    if (channel < 0 || channel >= channel_count) return nullptr;
    return channel_table[channel];
}

// The channel for reading: input only, since an output file was opened for writing alone.
file_record& input_channel(int channel) {
    file_record& file = open_channel(channel);
    if (!file.is_input) file_stop(-13, file, "reading ", "it is open for writing");
    return file;
}

// The words of the last failure to write, kept for the stop that reports it.
std::string write_failure;

// Keeps the words of a failure to write: what errno says, or for a short write what it means.
[[gnu::cold, gnu::noinline]] void note_write_failure(const file_record& file, bool short_write) {
    write_failure = "writing " + file.name + ": " +
                    (short_write ? "the file system took only part of a block (the disk is full "
                                   "or the file size limit is reached)"
                                 : std::strerror(errno));
}

// The error number of a failure to write: a full disk, a quota (a full disk of the user's own)
// and the file size limit give -28, anything else -13.
int write_error_number(int error) {
    return error == ENOSPC || error == EDQUOT || error == EFBIG ? -28 : -13;
}

// The stop for a block the writer could not write (output_writer.hpp): what its file's channel
// holds is dropped, held bytes too, since none of it would have been made had the block failed
// when it was handed over. The error number, with its words in write_failure.
[[gnu::cold, gnu::noinline]] int failed_block(const output_failure& failure) {
    for (file_record& file : records) {
        if (!file.in_use || file.is_input || file.fd != failure.fd) continue;
        file.index = 0;
        file.holding = false;
        file.held.clear();
        errno = failure.error;
        note_write_failure(file, failure.error == 0);
        return failure.error == 0 ? -28 : write_error_number(failure.error);
    }
    return 0;
}

// Hands the first 2048 bytes of the output buffer to the writer, which may write them while the
// conversion goes on; the bytes made past them at output_room move to the front of the buffer
// the writer gives back, in which the channel goes on. The error number of a failure, this
// block's or one handed over before, or 0, with its words in write_failure: the bytes past the
// block are dropped with it. Kept out of line: it comes once a block, and the print operations
// it is called from stay as short as they were.
[[gnu::noinline]] int hand_over(file_record& file) {
    output_failure failure;
    const char* full = file.buffer;
    char* next = hand_over_block(file.fd, file.buffer, failure);
    if (!next) return failed_block(failure);
    int rest = file.index - buffer_size;
    std::memmove(next, full + buffer_size, static_cast<std::size_t>(rest));
    file.buffer = next;
    file.buffer_offset += buffer_size;
    file.index = rest;
    return 0;
}

void hand_over_or_stop(file_record& file) {
    int error = hand_over(file);
    if (error != 0) runtime_error(error, write_failure);
}

// Writes what the output buffer holds and empties it, once every block handed over is written:
// closing, a move and the length asked find the file as the calls before left it. The error
// number of a failure, or 0, with its words in write_failure. A failed block is dropped, so
// that closing never writes it a second time.
int flush(file_record& file) {
    if (file.is_input) return 0;
    output_failure failure;
    if (!wait_for_blocks(failure)) return failed_block(failure);
    if (file.index == 0) return 0;
    long put = write_block(file.fd, file.buffer, file.index);
    int error = 0;
    if (put < 0) {
        error = write_error_number(errno);
        note_write_failure(file, false);
    } else if (put < file.index) {
        error = -28;
        note_write_failure(file, true);
    }
    file.buffer_offset += put > 0 ? put : 0;
    file.index = 0;
    return error;
}

void flush_or_stop(file_record& file) {
    int error = flush(file);
    if (error != 0) runtime_error(error, write_failure);
}

// Reads the next block after the buffer's bytes; false at the end of the file.
bool refill(file_record& file) {
    file.buffer_offset += file.count;
    file.index = 0;
    file.count = 0;
    file.nul_from = buffer_size + 1; // no search made in the new bytes yet
    long got = read_block(file.fd, file.buffer, buffer_size);
    if (got < 0) file_stop(-13, file, "reading ", nullptr);
    file.count = static_cast<int>(got);
    progress_block_read(file.buffer_offset);
    return got > 0;
}

// Moves the file to offset, which becomes the buffer's offset; the buffer is emptied.
void seek_to(file_record& file, std::int64_t offset) {
    if (lseek(file.fd, static_cast<off_t>(offset), SEEK_SET) < 0)
        file_stop(-13, file, "moving in ", nullptr);
    file.buffer_offset = offset;
    file.index = 0;
    file.count = 0;
    file.nul_from = buffer_size + 1;
}

// Why an output could not be opened, in words: a FIFO that nobody reads says ENXIO, whose own
// words ("No such device or address") do not tell what to do.
std::string open_failure_words() {
    if (errno == ENXIO) return "nothing is reading it (a FIFO without a reader)";
    return std::strerror(errno);
}

// Opens the file at path (UTF-8) on the channel; false, with the channel left free, when the
// output file is one that is open already.
bool open_channel_path(int channel, const std::string& path, bool is_input) {
    if (channel < 0 || channel >= channel_count) channel_stop(21, channel, " is outside 0 to 99");
    if (channel_table[channel]) channel_stop(22, channel, " is open already");
    // Messages name the file as it is on disk.
    std::string name = utf8_to_cp437(path);
    file_record* file = nullptr;
    for (file_record& record : records) {
        if (!record.in_use) {
            file = &record;
            break;
        }
    }
    if (!file)
        runtime_error(-12, "cannot open " + name + ": " + std::to_string(most_files) +
                               " files are open already");
    int fd = -1;
    bool possible = path.find('\0') == std::string::npos;
    if (!possible) errno = ENOENT;
    if (is_input) {
        fd = possible ? open_for_reading(path) : -1;
        if (fd < 0) runtime_error(-24, "cannot open " + name + ": " + std::strerror(errno));
    } else {
        std::vector<open_descriptor> open;
        for (file_record* record : channel_table)
            if (record) open.push_back({record->fd, record->is_input});
        output_open opened = possible ? open_for_writing(path, open, fd) : output_open::failed;
        if (opened == output_open::open_already) return false;
        if (opened == output_open::failed)
            runtime_error(-24, (errno == ENXIO ? "cannot open " : "cannot create ") + name + ": " +
                                   open_failure_words());
    }
    file->in_use = true;
    file->is_input = is_input;
    file->fd = fd;
    file->name = name;
    file->path = path;
    file->buffer = file->own_buffer;
    file->buffer_offset = 0;
    file->index = 0;
    file->count = 0;
    file->nul_from = buffer_size + 1;
    file->lines_ended = 0;
    file->lines_counted = true;
    file->line_start = -1;
    file->lines_before = 0;
    channel_table[channel] = file;
    return true;
}

// The byte of the file at offset, from the buffer when it holds it; -1 when it cannot be read.
int byte_at(const file_record& file, std::int64_t offset) {
    if (offset >= file.buffer_offset && offset < file.buffer_offset + file.count)
        return static_cast<unsigned char>(file.buffer[offset - file.buffer_offset]);
    unsigned char byte;
    return pread(file.fd, &byte, 1, static_cast<off_t>(offset)) == 1 ? byte : -1;
}

// The LFs among the bytes of the file from offset from up to before end: from the buffer when
// it holds them, else read anew. Only warnings and error stops ask, so the cost is of no matter.
std::int64_t lfs_between(const file_record& file, std::int64_t from, std::int64_t end) {
    if (from >= file.buffer_offset && end <= file.buffer_offset + file.count) {
        const char* start = file.buffer + (from - file.buffer_offset);
        return std::count(start, start + (end - from), '\n');
    }
    std::int64_t count = 0;
    char block[65536];
    for (std::int64_t at = from; at < end;) {
        auto want = static_cast<std::size_t>(std::min<std::int64_t>(sizeof block, end - at));
        ssize_t got = pread(file.fd, block, want, static_cast<off_t>(at));
        if (got <= 0) break;
        count += std::count(block, block + got, '\n');
        at += got;
    }
    return count;
}

// The line of the file in which the byte before offset lies, 0 for offset 0: the LFs before
// offset, and one more when that byte is none. The count kept for the read position is used
// when it can be; after a move it could not follow, the file is read anew.
std::int64_t line_ending_at(const file_record& file, std::int64_t offset) {
    if (offset == 0) return 0;
    std::int64_t position = file.buffer_offset + file.index;
    std::int64_t lines = file.lines_counted && offset <= position
                             ? file.lines_ended - lfs_between(file, offset, position)
                             : lfs_between(file, 0, offset);
    if (byte_at(file, offset - 1) != '\n') ++lines;
    return lines;
}

// The line of the file in which the last line read lies: the one the byte before the read
// position lies in (a piece of a longer line lies in its line).
std::int64_t line_at(const file_record& file) {
    return line_ending_at(file, file.buffer_offset + file.index);
}

// The marks a read from offset begins with: a later piece when offset lies inside a line.
[[gnu::noinline]] unsigned marks_at(const file_record& file, std::int64_t offset) {
    return offset > 0 && byte_at(file, offset - 1) != '\n' ? later_piece : 0;
}

} // namespace

void open_input(int channel, std::string_view name) {
    open_channel_path(channel, resolve_name(name, entry_kind::file).path, true);
}

bool open_output(int channel, std::string_view name) {
    // The name is taken as it is spelled: which file is emptied is settled before, by the
    // output's choice beside the input (conversion_files.hpp).
    return open_channel_path(channel, cp437_name_utf8(name), false);
}

void open_input_path(int channel, const std::string& path) {
    open_channel_path(channel, path, true);
}

bool open_output_path(int channel, const std::string& path) {
    return open_channel_path(channel, path, false);
}

std::string input_place() {
    for (file_record* file : channel_table) {
        if (!file || !file->is_input) continue;
        std::int64_t line = line_at(*file);
        if (line == 0) return file->name;
        return file->name + ", line " + std::to_string(line);
    }
    return std::string();
}

std::string channel_file_name(int channel) {
    file_record* file = channel_or_null(channel);
    return file ? file->name : std::string();
}

std::int64_t line_number(int channel) {
    file_record* file = channel_or_null(channel);
    if (!file || !file->is_input) return 0;
    // Nearly always the last line read ended with an LF the buffer still holds.
    if (file->lines_counted && file->index > 0 && file->buffer[file->index - 1] == '\n')
        return file->lines_ended;
    return line_at(*file);
}

std::int64_t line_before(int channel, std::int64_t offset) {
    file_record* file = channel_or_null(channel);
    return file && file->is_input ? line_ending_at(*file, offset) : 0;
}

unsigned read_marks(int channel) {
    file_record* file = channel_or_null(channel);
    return file ? file->marks : 0;
}

unsigned take_read_marks(int channel) {
    file_record* file = channel_or_null(channel);
    if (!file) return 0;
    unsigned marks = file->marks;
    file->marks = (marks & stopped_inside_line) != 0 ? later_piece : 0;
    return marks;
}

std::int64_t file_length(int channel) {
    file_record* file = channel_or_null(channel);
    if (!file) return 0;
    if (file->is_input) {
        // Unread bytes are given up; the next read starts at the read position again.
        if (file->index < file->count) seek_to(*file, file->buffer_offset + file->index);
    } else {
        flush_or_stop(*file);
    }
    struct stat info;
    if (fstat(file->fd, &info) != 0) file_stop(-13, *file, "asking the length of ", nullptr);
    return static_cast<std::int64_t>(info.st_size);
}

std::string read_line(int channel) {
    std::string line;
    read_line_into(channel, line);
    return line;
}

namespace {

// The first NUL among the bytes of the buffer from index from up to before end, or end; a NUL
// found is marked. The buffer is searched once from a line onward, not once per line: lines
// rarely hold a NUL.
int first_nul(file_record& file, int from, int end) {
    if (from < file.nul_from || from > file.nul_at) {
        const void* nul = std::memchr(file.buffer + from, '\0', file.count - from);
        file.nul_from = from;
        file.nul_at =
            nul ? static_cast<int>(static_cast<const char*>(nul) - file.buffer) : file.count;
    }
    if (file.nul_at >= end) return end;
    file.marks |= cut_at_nul;
    return file.nul_at;
}

} // namespace

std::string_view read_line_view(int channel) {
    file_record& file = input_channel(channel);
    // Most lines end inside the buffer: they are taken from it where they stand.
    int start = file.index;
    std::size_t available = static_cast<std::size_t>(file.count - start);
    const void* lf = std::memchr(file.buffer + start, '\n', std::min(available, longest_line));
    int end;
    if (lf) {
        end = static_cast<int>(static_cast<const char*>(lf) - file.buffer);
        file.index = end + 1;
        ++file.lines_ended;
    } else if (available >= longest_line) { // a full piece without LF, as read_line_into cuts it
        end = start + static_cast<int>(longest_line);
        file.index = end;
        file.marks |= stopped_inside_line;
    } else {
        // The line goes on past the buffer's end: it is gathered as read_line_into does.
        read_line_into(channel, file.line);
        return file.line;
    }
    if (end > start && file.buffer[end - 1] == '\r') --end;
    end = first_nul(file, start, end);
    return std::string_view(file.buffer + start, static_cast<std::size_t>(end - start));
}

void read_line_into(int channel, std::string& line) {
    file_record& file = input_channel(channel);
    // Kept so that a look-back to this line's start finds the count as it was there.
    file.line_start = file.buffer_offset + file.index;
    file.lines_before = file.lines_ended;
    file.marks_before = file.marks;
    line.clear();
    for (;;) {
        if (file.index == file.count && !refill(file)) {
            // The file ends inside the line: the bytes collected are its last line, as if an LF
            // followed, less a Ctrl+Z that is the file's last byte. Without a byte there is no
            // line to give, as end_of_file said.
            if (line.empty() || (line.size() == 1 && line[0] == ctrl_z))
                file_stop(62, file, "", "read past its end");
            if (line.back() == ctrl_z) line.pop_back();
            break;
        }
        const char* next = file.buffer + file.index;
        std::size_t room = longest_line - line.size();
        std::size_t available = std::min(static_cast<std::size_t>(file.count - file.index), room);
        const void* lf = std::memchr(next, '\n', available);
        std::size_t taken = lf ? static_cast<const char*>(lf) - next : available;
        line.append(next, taken);
        file.index += static_cast<int>(taken);
        if (lf) {
            ++file.index;
            ++file.lines_ended;
            break;
        }
        if (line.size() == longest_line) {
            file.marks |= stopped_inside_line;
            break;
        }
    }
    // The collected bytes as read_line returns them: one CR at the end dropped, and cut at the
    // first NUL, which is marked.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const void* nul = std::memchr(line.data(), '\0', line.size());
    if (nul) {
        file.marks |= cut_at_nul;
        line.resize(static_cast<std::size_t>(static_cast<const char*>(nul) - line.data()));
    }
}

namespace {

// end_of_file when the buffer holds one byte or none: a refill, or a last Ctrl+Z looked behind.
[[gnu::noinline]] bool end_of_file_near(file_record& file) {
    if (file.index == file.count && !refill(file)) return true;
    if (file.count - file.index > 1 || file.buffer[file.index] != ctrl_z) return false;
    // One Ctrl+Z left in the buffer: it ends the data only when no byte follows it. Keep it at
    // the front and read what comes after it into the rest of the buffer.
    file.buffer_offset += file.index;
    file.buffer[0] = ctrl_z;
    file.index = 0;
    file.count = 1;
    file.nul_from = buffer_size + 1;
    long got = read_block(file.fd, file.buffer + 1, buffer_size - 1);
    if (got < 0) file_stop(-13, file, "reading ", nullptr);
    file.count += static_cast<int>(got);
    return got == 0;
}

} // namespace

bool end_of_file(int channel) {
    file_record& file = input_channel(channel);
    // Nearly always two bytes or more are left in the buffer; the rest is looked at apart.
    if (file.count - file.index > 1) return false;
    return end_of_file_near(file);
}

std::int64_t file_position(int channel) {
    file_record* file = channel_or_null(channel);
    return file ? file->buffer_offset + file->index : 0;
}

void set_file_position(int channel, std::int64_t offset) {
    file_record& file = open_channel(channel);
    // The line count follows a move back to the start of the last line read_line_into took, the
    // look-back after a line read ahead, and a move to the start; after any other it is made
    // anew from the file if a stop ever needs it.
    if (offset == file.line_start && file.lines_counted) {
        file.lines_ended = file.lines_before;
    } else if (offset == 0) {
        file.lines_ended = 0;
        file.lines_counted = true;
    } else if (offset != file.buffer_offset + file.index) {
        file.lines_counted = false;
    }
    // The marks of reads the move gives back are dropped: the look-back finds them as they were
    // before its line, and a read from inside a line gives a later piece of it.
    if (file.is_input)
        file.marks = offset == file.line_start ? file.marks_before : marks_at(file, offset);
    file.line_start = -1;
    // A target among the bytes the input buffer holds is served from them: they are the bytes
    // the file holds there, and the file stays where the buffer ends, so reading on from the
    // buffer's end takes the next block as before. A look-ahead of one line costs no call.
    if (file.is_input && offset >= file.buffer_offset &&
        offset <= file.buffer_offset + file.count) {
        file.index = static_cast<int>(offset - file.buffer_offset);
        return;
    }
    flush_or_stop(file);
    seek_to(file, offset);
}

namespace {

// Writes the held bytes as they stand, block by block, and ends holding: the error number of a
// failed block, or 0, as flush gives it. Closing writes what no release did. (Held bytes that
// still lie in the buffer are in place already.)
int write_held(file_record& file) {
    file.holding = false;
    std::string_view rest = file.held;
    int error = 0;
    while (!rest.empty() && error == 0) {
        std::size_t taken =
            std::min(rest.size(), static_cast<std::size_t>(buffer_size - file.index));
        std::memcpy(file.buffer + file.index, rest.data(), taken);
        file.index += static_cast<int>(taken);
        rest.remove_prefix(taken);
        if (file.index == buffer_size) error = hand_over(file);
    }
    file.held.clear();
    return error;
}

// Takes bytes printed while holding: true when they are held. The held bytes stay in the buffer
// as long as they fit before it is full, and then move to the side, so that a flush never writes
// them. Bytes that would take the held ones past the limit are not held: the held ones go out
// first, and holding ends.
[[gnu::noinline]] bool held_back(file_record& file, std::string_view bytes) {
    std::size_t held = file.held.empty() ? static_cast<std::size_t>(file.index - file.held_from)
                                         : file.held.size();
    if (held + bytes.size() > file.hold_limit) {
        int error = write_held(file);
        if (error != 0) runtime_error(error, write_failure);
        return false;
    }
    if (file.held.empty() && bytes.size() < static_cast<std::size_t>(buffer_size - file.index)) {
        std::memcpy(file.buffer + file.index, bytes.data(), bytes.size());
        file.index += static_cast<int>(bytes.size());
        return true;
    }
    if (file.held.empty()) {
        file.held.assign(file.buffer + file.held_from, held);
        file.index = file.held_from;
    }
    file.held.append(bytes);
    return true;
}

} // namespace

void close_all() {
    // A channel is freed before its output is written, so a stop while closing cannot come back
    // to it. The first failure to write is reported once every channel is closed: output that
    // did not reach its file must not end like a success.
    int failure = 0;
    std::string failure_words;
    for (int channel = channel_count - 1; channel >= 0; --channel) {
        file_record* file = channel_table[channel];
        if (!file) continue;
        channel_table[channel] = nullptr;
        file->marks = 0;
        int error = write_held(*file);
        if (error == 0) error = flush(*file);
        // A file system may report a failed write only when the file is closed (NFS, a quota
        // reached on write-back): for an output that is a write error too.
        if (close(file->fd) != 0 && !file->is_input && errno != EINTR && error == 0) {
            error = write_error_number(errno);
            note_write_failure(*file, false);
        }
        if (failure == 0 && error != 0) {
            failure = error;
            failure_words = write_failure;
        }
        file->in_use = false;
        file->name.clear();
        file->path.clear();
        file->line.clear();
    }
    // Every block handed over is written by now, and no channel is left to hand one over.
    end_output_writer();
    if (failure != 0) runtime_error(failure, failure_words);
}

void wait_for_output() {
    output_failure failure;
    if (wait_for_blocks(failure)) return;
    int number = failed_block(failure);
    runtime_error(number, write_failure);
}

void write_channel(int channel, std::string_view bytes) {
    file_record& file = open_channel(channel);
    if (file.is_input) file_stop(-13, file, "writing ", "it is open for reading");
    if (file.holding && held_back(file, bytes)) return;
    // Most writes are a line that leaves the buffer short of full.
    if (bytes.size() < static_cast<std::size_t>(buffer_size - file.index)) {
        std::memcpy(file.buffer + file.index, bytes.data(), bytes.size());
        file.index += static_cast<int>(bytes.size());
        return;
    }
    while (!bytes.empty()) {
        std::size_t room = static_cast<std::size_t>(buffer_size - file.index);
        std::size_t taken = std::min(room, bytes.size());
        std::memcpy(file.buffer + file.index, bytes.data(), taken);
        file.index += static_cast<int>(taken);
        bytes.remove_prefix(taken);
        if (file.index == buffer_size) hand_over_or_stop(file);
    }
}

char* output_room(int channel) {
    file_record& file = open_channel(channel);
    if (file.is_input) file_stop(-13, file, "writing ", "it is open for reading");
    return file.buffer + file.index;
}

void output_taken(int channel, std::size_t size) {
    file_record& file = open_channel(channel);
    file.index += static_cast<int>(size);
    // The first 2048 bytes go to the file as write_channel would send them; the rest moves to
    // the front. A failed write stops here, and the rest is dropped with the failed block.
    if (file.index >= buffer_size) hand_over_or_stop(file);
}

void hold_output(int channel, std::size_t limit) {
    file_record& file = open_channel(channel);
    if (file.is_input) file_stop(-13, file, "writing ", "it is open for reading");
    file.holding = true;
    file.held_from = file.index;
    file.hold_limit = limit;
    file.held.clear();
}

bool output_held(int channel) {
    file_record* file = channel_or_null(channel);
    return file && file->holding;
}

void release_output(int channel) {
    file_record& file = open_channel(channel);
    int error = write_held(file);
    if (error != 0) runtime_error(error, write_failure);
}

void release_output_after_first_line(int channel) {
    file_record& file = open_channel(channel);
    if (file.holding && file.held.empty()) {
        // The held bytes lie in the buffer: the rest moves over the first line.
        char* held = file.buffer + file.held_from;
        auto size = static_cast<std::size_t>(file.index - file.held_from);
        const void* lf = std::memchr(held, '\n', size);
        std::size_t first =
            lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - held) + 1 : size;
        std::memmove(held, held + first, size - first);
        file.index -= static_cast<int>(first);
    } else {
        std::size_t lf = file.held.find('\n');
        file.held.erase(0, lf == std::string::npos ? file.held.size() : lf + 1);
    }
    release_output(channel);
}
