// The two ways a program ends, and the lines on standard error in the stop's form.
//
// The error stop closes every channel, writing what waits for its file, then writes
// "VORTALINE Runtime Error " with a sign and three digits, a line break, and a line that names
// the program and says in words what failed, such as "tri2brush: cannot create ROOM.MAP:
// Permission denied", then a line break; and ends the program with the number, as an unsigned
// byte, as exit status. The words are those given with the stop for this number, or else a
// short general cause of the number; they are made before the channels close, since they may
// name a channel's file.
//
// The lines on standard error (the stop's, refusals', warnings') show code page 437 text as
// UTF-8 with control bytes as their pictures, so a line stays one line whatever a name holds;
// the screen's text is written out first, so that a terminal shows the two in the order they
// were made. A warning begins with the file, not with the program's name: an editor takes all
// that stands before ":12:" for the file.
#include "runtime_error.hpp"

#include "channels.hpp"
#include "channels_internal.hpp"
#include "cp437.hpp"
#include "progress.hpp"
#include "screen.hpp"
#include "strings.hpp"
#include "terminal.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// How many error stops are under way: closing the channels for one may raise a second.
int stopping = 0;

// The name that begins the cause line of an error stop.
std::string program_name;

// The words given with the stop under way, kept until runtime_error writes them.
std::string given_cause;
bool cause_given = false;

// The messages of the stops under way, written once the channels are closed: a stop that closing
// raises adds its own after the first.
std::string stop_messages;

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

// A program that leaves main without end_program still ends cleanly.
void flush_at_exit() {
    screen_flush();
    progress_finish();
    close_all();
    terminal_restore();
}

// The words for a stop that was given none. A number too large is met while a line of the
// input is interpreted, so the file and the line are named.
std::string general_cause(int number) {
    switch (number) {
    case 2: {
        std::string place = input_place();
        return place.empty() ? "a number too large for a real"
                             : place + ": a number too large for a real";
    }
    case 8: return "no memory left for texts";
    case 14: return "a text longer than " + std::to_string(string_limit) + " bytes";
    case 21: return "a channel number outside 0 to 99";
    case 22: return "a channel opened twice";
    case 24: return "a channel used that is not open";
    case 62: return "read past the end of a file";
    case -12: return "no free file channel";
    case -13: return "a file could not be read or written";
    case -24: return "a file could not be opened or created";
    case -28: return "the disk is full or the file size limit is reached";
    }
    return "stopped with error " + std::to_string(number);
}

// The cause of the stop with number now under way, as UTF-8 text on one line: the words given
// with runtime_error(number, cause), used once, or the general words for the number.
std::string stop_cause(int number) {
    std::string cause = cause_given ? given_cause : general_cause(number);
    cause_given = false;
    given_cause.clear();
    return cp437_line_utf8(cause);
}

} // namespace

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

void print_cause_line(std::string_view words) {
    screen_flush();
    std::string text;
    if (!program_name.empty()) text += program_name + ": ";
    text += cp437_line_utf8(words);
    text += '\n';
    write_errors(text);
}

void print_warning_line(std::string_view file, std::int64_t line, std::string_view words) {
    screen_flush();
    std::string text = cp437_line_utf8(file);
    text += ':' + std::to_string(line) + ": warning: ";
    text += cp437_line_utf8(words);
    text += '\n';
    write_errors(text);
}

void runtime_error(int number, std::string_view cause) {
    given_cause = cause;
    cause_given = true;
    runtime_error(number);
}

void runtime_error(int number) {
    // close_all below reports output it could not write by stopping again, once every channel is
    // closed: that second message is shown too and its number, the later failure, is the status.
    // Nothing is open by then, so the stops cannot go on without end; the guard makes sure.
    if (stopping > 1) {
        terminal_restore();
        write_errors(stop_messages);
        std::_Exit(number & 0xFF);
    }
    // A full buffer handed to the writer before this stop whose write failed stops the program
    // in its place, with its own number and words: without the writer it would have stopped it
    // before this one came.
    if (stopping == 0) wait_for_output();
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
    stop_messages += message;
    stop_messages += '\n';
    if (!program_name.empty()) stop_messages += program_name + ": ";
    stop_messages += stop_cause(number);
    stop_messages += '\n';
    // The files first, with what waits for them: a standard error that blocks (a full pipe that
    // nobody reads) must not hold converted bytes back from the output.
    close_all();
    terminal_restore();
    write_errors(stop_messages);
    std::_Exit(number & 0xFF);
}
