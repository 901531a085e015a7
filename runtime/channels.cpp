#include "channels.hpp"

#include "console.hpp"
#include "file_names.hpp"
#include "files_io.hpp"
#include "progress.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static_assert(sizeof(off_t) >= 8, "positions past 4 GiB need 64-bit file offsets");

namespace {

constexpr int channel_count = 100;
constexpr int most_files = 32;
constexpr int buffer_size = 2048;
constexpr std::size_t longest_piece = 261;
constexpr char ctrl_z = 0x1A;

// One file open on a channel.
struct file_record {
    bool in_use;
    bool is_input;
    int fd;
    std::string name;           // the name the program gave, code page 437
    std::string path;           // the path it was found at, UTF-8
    std::string line;           // read_line_view: a line that did not lie in the buffer
    std::int64_t buffer_offset; // the file offset of buffer[0]
    int index;                  // input: the next byte to read; output: the bytes held
    int count;                  // input: the valid bytes in the buffer
    int nul_from;               // input: no NUL lies in the buffer from here up to nul_at,
    int nul_at;                 // where one lies or the valid bytes end (when not above count)
    char buffer[buffer_size + output_room_size]; // output: room past 2048 for output_room
};

file_record records[most_files];
file_record* channel_table[channel_count];

// The open channel for reading, printing or positioning; stops on a bad number or a free slot.
file_record& open_channel(int channel) {
    if (channel < 0 || channel >= channel_count) runtime_error(21);
    if (!channel_table[channel]) runtime_error(24);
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
    if (!file.is_input) runtime_error(-13);
    return file;
}

// Writes what the output buffer holds and empties it; the error number of a failure, or 0.
// A failed block is dropped, so that closing never writes it a second time.
int flush(file_record& file) {
    if (file.is_input || file.index == 0) return 0;
    long put = write_block(file.fd, file.buffer, file.index);
    int error = 0;
    if (put < 0)
        error = errno == ENOSPC || errno == EFBIG ? -28 : -13;
    else if (put < file.index)
        error = -28;
    file.buffer_offset += put > 0 ? put : 0;
    file.index = 0;
    return error;
}

void flush_or_stop(file_record& file) {
    int error = flush(file);
    if (error != 0) runtime_error(error);
}

// Reads the next block after the buffer's bytes; false at the end of the file.
bool refill(file_record& file) {
    file.buffer_offset += file.count;
    file.index = 0;
    file.count = 0;
    file.nul_from = buffer_size + 1; // no search made in the new bytes yet
    long got = read_block(file.fd, file.buffer, buffer_size);
    if (got < 0) runtime_error(-13);
    file.count = static_cast<int>(got);
    // A countdown, so that the progress line costs one subtraction a block.
    if (--progress_blocks_left <= 0) progress_look();
    return got > 0;
}

// Moves the file to offset, which becomes the buffer's offset; the buffer is emptied.
void seek_to(file_record& file, std::int64_t offset) {
    if (lseek(file.fd, static_cast<off_t>(offset), SEEK_SET) < 0) runtime_error(-13);
    file.buffer_offset = offset;
    file.index = 0;
    file.count = 0;
    file.nul_from = buffer_size + 1;
}

// Opens without waiting for a writer: a FIFO put in the place of the input after the dialogue
// would hold the program for good (Ctrl+C does not stop it). Reads then block as usual.
int open_for_reading(const std::string& path) {
    int fd = open_file(path.c_str(), O_RDONLY | O_NONBLOCK, 0);
    struct stat info;
    if (fd >= 0 && (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode) ||
                    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)) {
        close(fd);
        fd = -1;
    }
    return fd;
}

// Opens an existing file and empties it, or creates a new one. A file that nobody may write is
// refused, also for root, and is left as it was.
int open_for_writing(const std::string& path) {
    int fd = open_file(path.c_str(), O_WRONLY, 0);
    if (fd < 0) {
        if (errno != ENOENT) return -1;
        return open_file(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    }
    struct stat info;
    bool refused = fstat(fd, &info) != 0 || (info.st_mode & 0222) == 0 ||
                   (S_ISREG(info.st_mode) && ftruncate(fd, 0) != 0);
    if (refused) {
        close(fd);
        return -1;
    }
    return fd;
}

// Where a new output file goes: an entry that matches whatever its case; else the spelling of
// an open input of the same first part; else the folders as found and the last part as given.
std::string output_path(std::string_view name) {
    resolved_name resolved = resolve_name(name);
    if (resolved.found) return resolved.path;
    for (file_record* file : channel_table) {
        if (!file || !file->is_input) continue;
        std::string path = path_after_input(name, file->name, file->path);
        if (!path.empty()) return path;
    }
    return resolved.path;
}

void open_channel_file(int channel, std::string_view name, bool is_input) {
    if (channel < 0 || channel >= channel_count) runtime_error(21);
    if (channel_table[channel]) runtime_error(22);
    file_record* file = nullptr;
    for (file_record& record : records) {
        if (!record.in_use) {
            file = &record;
            break;
        }
    }
    if (!file) runtime_error(-12);
    std::string path = is_input ? resolve_name(name).path : output_path(name);
    int fd = is_input ? open_for_reading(path) : open_for_writing(path);
    if (fd < 0) runtime_error(-24);
    file->in_use = true;
    file->is_input = is_input;
    file->fd = fd;
    file->name = name;
    file->path = path;
    file->buffer_offset = 0;
    file->index = 0;
    file->count = 0;
    file->nul_from = buffer_size + 1;
    channel_table[channel] = file;
}

} // namespace

void open_input(int channel, std::string_view name) {
    open_channel_file(channel, name, true);
}

void open_output(int channel, std::string_view name) {
    open_channel_file(channel, name, false);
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
    if (fstat(file->fd, &info) != 0) runtime_error(-13);
    return static_cast<std::int64_t>(info.st_size);
}

std::string read_line(int channel) {
    std::string line;
    read_line_into(channel, line);
    return line;
}

namespace {

// The collected bytes of a line as read_line returns them: one CR at the end dropped, and cut at
// the first NUL.
std::string_view line_of(std::string_view collected) {
    if (!collected.empty() && collected.back() == '\r') collected.remove_suffix(1);
    const void* nul = std::memchr(collected.data(), '\0', collected.size());
    if (nul) collected = collected.substr(0, static_cast<const char*>(nul) - collected.data());
    return collected;
}

} // namespace

// The first NUL among the bytes of the buffer from index from up to before end, or end. The
// buffer is searched once from a line onward, not once per line: lines rarely hold a NUL.
int first_nul(file_record& file, int from, int end) {
    if (from < file.nul_from || from > file.nul_at) {
        const void* nul = std::memchr(file.buffer + from, '\0', file.count - from);
        file.nul_from = from;
        file.nul_at =
            nul ? static_cast<int>(static_cast<const char*>(nul) - file.buffer) : file.count;
    }
    return std::min(file.nul_at, end);
}

std::string_view read_line_view(int channel) {
    file_record& file = input_channel(channel);
    // Most lines end inside the buffer: they are taken from it where they stand.
    int start = file.index;
    std::size_t available = static_cast<std::size_t>(file.count - start);
    const void* lf = std::memchr(file.buffer + start, '\n', std::min(available, longest_piece));
    int end;
    if (lf) {
        end = static_cast<int>(static_cast<const char*>(lf) - file.buffer);
        file.index = end + 1;
    } else if (available >= longest_piece) { // a full piece without LF, as read_line_into cuts it
        end = start + static_cast<int>(longest_piece);
        file.index = end;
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
    line.clear();
    for (;;) {
        if (file.index == file.count && !refill(file)) runtime_error(62);
        const char* next = file.buffer + file.index;
        std::size_t room = longest_piece - line.size();
        std::size_t available = std::min(static_cast<std::size_t>(file.count - file.index), room);
        const void* lf = std::memchr(next, '\n', available);
        std::size_t taken = lf ? static_cast<const char*>(lf) - next : available;
        line.append(next, taken);
        file.index += static_cast<int>(taken);
        if (lf) {
            ++file.index;
            break;
        }
        if (line.size() == longest_piece) break;
    }
    line.resize(line_of(line).size());
}

bool end_of_file(int channel) {
    file_record& file = input_channel(channel);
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
    if (got < 0) runtime_error(-13);
    file.count += static_cast<int>(got);
    return got == 0;
}

std::int64_t file_position(int channel) {
    file_record* file = channel_or_null(channel);
    return file ? file->buffer_offset + file->index : 0;
}

void set_file_position(int channel, std::int64_t offset) {
    file_record& file = open_channel(channel);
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

void close_all() {
    // A channel is freed before its output is written, so a stop while closing cannot come back
    // to it. The first failure to write is reported once every channel is closed: output that
    // did not reach its file must not end like a success.
    int failure = 0;
    for (int channel = channel_count - 1; channel >= 0; --channel) {
        file_record* file = channel_table[channel];
        if (!file) continue;
        channel_table[channel] = nullptr;
        int error = flush(*file);
        if (failure == 0) failure = error;
        close(file->fd);
        file->in_use = false;
        file->name.clear();
        file->path.clear();
        file->line.clear();
    }
    if (failure != 0) runtime_error(failure);
}

void write_channel(int channel, std::string_view bytes) {
    file_record& file = open_channel(channel);
    if (file.is_input) runtime_error(-13);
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
        if (file.index == buffer_size) flush_or_stop(file);
    }
}

char* output_room(int channel) {
    file_record& file = open_channel(channel);
    if (file.is_input) runtime_error(-13);
    return file.buffer + file.index;
}

void output_taken(int channel, std::size_t size) {
    file_record& file = open_channel(channel);
    file.index += static_cast<int>(size);
    if (file.index < buffer_size) return;
    // The first 2048 bytes go to the file as write_channel would send them; the rest moves to
    // the front. A failed write stops here, and the rest is dropped with the failed block.
    int rest = file.index - buffer_size;
    file.index = buffer_size;
    flush_or_stop(file);
    std::memmove(file.buffer, file.buffer + buffer_size, static_cast<std::size_t>(rest));
    file.index = rest;
}
