#include "console.hpp"

#include "arguments.hpp"
#include "channels.hpp"
#include "cp437.hpp"
#include "progress.hpp"
#include "screen.hpp"
#include "stop_cause.hpp"
#include "terminal.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// What was left of the last typed line after its separating comma.
std::string pending_answer_text;

// How many error stops are under way: closing the channels for one may raise a second.
int stopping = 0;

// The name that begins the cause line of an error stop.
std::string program_name;

// Writes all of text to standard error, as far as it can be written.
void write_errors(std::string_view text) {
    while (!text.empty()) {
        ssize_t put = write(2, text.data(), text.size());
        if (put > 0)
            text.remove_prefix(static_cast<std::size_t>(put));
        else if (!(put < 0 && errno == EINTR))
            break;
    }
}

// Converts raw except what its next bytes may still change: a CR at its end (an LF may follow)
// or a UTF-8 character that may be incomplete there (a lead byte and at most two continuation
// bytes).
void convert_finished_part(std::string& raw, std::string& line, std::size_t max_length) {
    std::size_t keep = 0;
    for (std::size_t back = 1; back <= 3 && back <= raw.size(); ++back) {
        auto b = static_cast<unsigned char>(raw[raw.size() - back]);
        if ((b & 0xC0) == 0x80) continue;
        if (b >= 0xC0 || (b == '\r' && back == 1)) keep = back;
        break;
    }
    line += utf8_to_cp437(std::string_view(raw).substr(0, raw.size() - keep));
    raw.erase(0, raw.size() - keep);
    if (line.size() > max_length) line.resize(max_length);
}

// One answer line from standard input when it is not a terminal: up to LF, without a CR before
// it, UTF-8 made code page 437, cut to max_length bytes, and echoed as the terminal would show
// it. Standard input is read one byte at a time so that nothing after the line is taken from a
// pipe or file that the caller shares with others.
std::string read_answer_line(std::size_t max_length) {
    std::string raw, line;
    for (;;) {
        char byte;
        ssize_t got = read(0, &byte, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd in{0, POLLIN, 0};
            poll(&in, 1, -1);
            continue;
        }
        if (got <= 0 || byte == '\n') break;
        if (line.size() >= max_length) continue;
        raw += byte;
        if (raw.size() >= 1024) convert_finished_part(raw, line, max_length);
    }
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    line += utf8_to_cp437(raw);
    if (line.size() > max_length) line.resize(max_length);
    screen_text(line);
    screen_text("\r\n");
    return line;
}

void put(print_target target, std::string_view bytes) {
    if (target.is_screen)
        screen_text(bytes);
    else
        write_channel(target.channel, bytes);
}

// A program that leaves main without end_program still ends cleanly.
void flush_at_exit() {
    screen_flush();
    progress_finish();
    close_all();
    terminal_restore();
}

} // namespace

void print_text(print_target target, std::string_view text) {
    put(target, text);
}

void print_line(print_target target, std::string_view text) {
    put(target, text);
    put(target, "\r\n");
}

void print_char(print_target target, int byte) {
    char one = static_cast<char>(byte & 0xFF);
    put(target, std::string_view(&one, 1));
}

answer_split split_answer(std::string_view line) {
    answer_split split;
    if (line.empty()) return split;
    bool quoted = line[0] == '"';
    std::size_t i = 1;
    if (!quoted) split.answer += line[0];
    for (; i < line.size(); ++i) {
        char c = line[i];
        if (c == ',') {
            if (!quoted) break;
            // The opening quote is not part of the answer, so it cannot close it.
            if (i >= 2 && line[i - 1] == '"') {
                split.answer.pop_back();
                break;
            }
        }
        split.answer += c;
    }
    if (i < line.size()) {
        split.pending = std::string(line.substr(i + 1));
    } else if (quoted && line.size() >= 2 && line.back() == '"') {
        split.answer.pop_back();
    }
    return split;
}

namespace {

// The next answer, from the text left over or a line typed anew; file_name lets Tab complete
// names while the line is typed.
std::string next_answer(bool file_name) {
    std::string line;
    if (!pending_answer_text.empty()) {
        line = pending_answer_text;
    } else if (next_argument_line(line)) {
        // Shown after its prompt as a line from a pipe is.
        screen_text(line);
        screen_text("\r\n");
    } else {
        line = edit_line(255, file_name);
    }
    answer_split split = split_answer(line);
    pending_answer_text = split.pending;
    return split.answer;
}

} // namespace

std::string input_answer() {
    return next_answer(false);
}

std::string input_file_answer() {
    return next_answer(true);
}

std::string edit_line(int max_length, bool complete_names) {
    std::size_t limit = static_cast<std::size_t>(std::clamp(max_length, 0, 255));
    if (terminal_can_edit()) return terminal_edit_line(static_cast<int>(limit), complete_names);
    screen_flush();
    return read_answer_line(limit);
}

void start_program(std::string_view name) {
    program_name = name;
    // A standard stream started closed would be taken by the next file opened, and screen text
    // or an error message would then land in that file: each one is kept open on /dev/null.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        int null = open("/dev/null", O_RDWR);
        if (null >= 0 && null != fd) close(null);
    }
    signal(SIGINT, SIG_IGN);
    // A file size limit makes a write fail instead of ending the program.
    signal(SIGXFSZ, SIG_IGN);
    // A screen that is a closed pipe is given up by the screen; the conversion goes on.
    signal(SIGPIPE, SIG_IGN);
    terminal_watch_signals();
    std::atexit(flush_at_exit);
}

void end_program(int status) {
    screen_flush();
    progress_finish();
    close_all();
    screen_flush();
    terminal_restore();
    std::_Exit(status);
}

void runtime_error(int number) {
    // close_all below reports output it could not write by stopping again, once every channel is
    // closed: that second message is shown too and its number, the later failure, is the status.
    // Nothing is open by then, so the stops cannot go on without end; the guard makes sure.
    if (stopping > 1) {
        terminal_restore();
        std::_Exit(number & 0xFF);
    }
    ++stopping;
    screen_flush();
    // The message begins where the cursor stood before the progress line was drawn.
    progress_finish();
    char message[] = "VORTALINE Runtime Error 0000";
    int magnitude = number < 0 ? -number : number;
    message[24] = number < 0 ? '-' : ' ';
    message[25] = static_cast<char>('0' + magnitude / 100 % 10);
    message[26] = static_cast<char>('0' + magnitude / 10 % 10);
    message[27] = static_cast<char>('0' + magnitude % 10);
    // The message as it always was, then a line break, since a shell starts its prompt where the
    // cursor stands, and a line that says in words what failed. The cause is taken before the
    // channels close: it may name a channel's file.
    std::string text = message;
    text += '\n';
    if (!program_name.empty()) text += program_name + ": ";
    text += stop_cause(number);
    text += '\n';
    write_errors(text);
    close_all();
    terminal_restore();
    std::_Exit(number & 0xFF);
}
