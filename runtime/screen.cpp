#include "screen.hpp"

#include "cp437.hpp"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

std::string buffered;
long column = 0;
std::string row_text;
bool screen_lost = false;

// Large enough for any prompt and any drawing of the edited line.
constexpr std::size_t buffer_limit = 8192;

// A row's text is kept up to this length; prompts are far shorter.
constexpr std::size_t row_text_limit = 1024;

void count_columns(std::string_view bytes) {
    for (unsigned char b : bytes) {
        if (b == '\r' || b == '\n') {
            // The terminal's usual newline translation returns to the first column on LF too.
            column = 0;
            row_text.clear();
        } else if (b != '\a') {
            ++column;
            if (row_text.size() < row_text_limit) row_text += static_cast<char>(b);
        }
    }
}

} // namespace

void screen_text(std::string_view bytes) {
    count_columns(bytes);
    if (screen_lost) return;
    buffered += cp437_screen_utf8(bytes);
    if (bytes.find('\n') != std::string_view::npos || buffered.size() >= buffer_limit)
        screen_flush();
}

void screen_name(std::string_view bytes) {
    column += static_cast<long>(bytes.size());
    row_text.append(bytes.substr(0, row_text_limit - std::min(row_text.size(), row_text_limit)));
    if (screen_lost) return;
    buffered += cp437_line_utf8(bytes);
    if (buffered.size() >= buffer_limit) screen_flush();
}

void screen_control(std::string_view bytes) {
    if (screen_lost) return;
    buffered += bytes;
    if (buffered.size() >= buffer_limit) screen_flush();
}

void screen_flush() {
    std::size_t done = 0;
    while (!screen_lost && done < buffered.size()) {
        ssize_t put = write(1, buffered.data() + done, buffered.size() - done);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
        } else if (put < 0 && errno == EINTR) {
            continue;
        } else if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Someone made the terminal non-blocking: wait until it takes more.
            pollfd out{1, POLLOUT, 0};
            poll(&out, 1, -1);
        } else {
            screen_lost = true;
        }
    }
    buffered.clear();
}

void screen_row_begun() {
    count_columns("\n");
}

long screen_column() {
    return column;
}

std::string_view screen_row_text() {
    return row_text;
}
