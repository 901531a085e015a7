#include "terminal_lines.hpp"

#include "files_io.hpp"
#include "given_answers.hpp"
#include "runtime_error.hpp"
#include "screen.hpp"
#include "terminal.hpp"
#include "terminal_keys.hpp"

#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// More than a terminal's line editing collects in one line (4095 bytes on Linux); a terminal
// left without it cannot make a line grow without end.
constexpr std::size_t raw_line_limit = 4096;

} // namespace

bool terminal_reads_lines() {
    return isatty(0) && isatty(1) && terminal_is_dumb();
}

std::string terminal_read_line(int max_length) {
    std::size_t limit = max_length > 0 ? static_cast<std::size_t>(max_length) : 0;
    // The prompt must stand on the screen before the terminal echoes the first key.
    screen_flush();
    std::string raw;
    bool ended = false, cut = false;
    for (;;) {
        // One byte at a time, so that a line typed ahead stays for the next question.
        char byte;
        int got = read_input_byte(byte);
        // A terminal that fails to be read gives no answer; one that hung up ends the line as its
        // end does.
        if (got < 0 && !terminal_hung_up())
            runtime_error(-13, std::string("reading the terminal: ") + std::strerror(errno));
        if (got <= 0) break;
        if (byte == '\n') {
            ended = true;
            break;
        }
        if (raw.size() < raw_line_limit)
            raw += byte;
        else
            cut = true;
    }
    if (!ended) {
        // Nobody is there to finish the line; the cursor stands where the echo left it.
        screen_text("\r\n");
        return std::string();
    }
    // The terminal's echo of the line feed has moved the cursor to the start of the next row.
    screen_row_begun();
    // The keys that edit or move (Backspace, arrows, Tab, other control keys) are left out as
    // the line editor ignores them; the characters typed follow the rules of every line given
    // from outside the keyboard, so nothing typed is dropped or cut to make another name.
    std::string typed;
    for (const text_key& key : keys_in_text(raw))
        if (key.key <= 0xFF || key.key == key_lacking) typed += key.bytes;
    return given_answer_line(typed, cut, limit);
}
