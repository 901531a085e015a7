#include "progress.hpp"

#include "screen.hpp"
#include "terminal.hpp"
#include "terminal_sequences.hpp"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <unistd.h>

namespace {

// 64 blocks of 2048 bytes: far more often than ten times a second at any speed a person waits
// for, and too seldom for the clock to cost anything.
constexpr int blocks_between_looks = 64;
// While nothing is watched the count runs down from here, about 2 TiB of reading.
constexpr int idle_blocks = 1 << 30;

constexpr double seconds_before_showing = 1.0;
constexpr double seconds_between_drawings = 0.1;

bool watching = false; // a run's input is watched: progress_start found a terminal to draw on
std::int64_t watched_length = 0;
double started_at = 0;
double drawn_at = 0;
int shown_percent = -1;

double seconds_now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Only the job in the terminal's foreground draws: a run sent to the background must not write
// over the line the user types in the shell.
bool in_foreground() {
    pid_t group = tcgetpgrp(1);
    return group == -1 || group == getpgrp();
}

} // namespace

int progress_blocks_left = idle_blocks;

void progress_start(std::int64_t length) {
    progress_finish();
    // A dumb terminal could not have the line erased again.
    if (!isatty(1) || terminal_is_dumb()) return;
    watched_length = length;
    if (watched_length <= 0) return;
    watching = true;
    started_at = seconds_now();
    drawn_at = started_at;
    shown_percent = -1;
    progress_blocks_left = blocks_between_looks;
}

void progress_look(std::int64_t position) {
    if (!watching) {
        progress_blocks_left = idle_blocks;
        return;
    }
    progress_blocks_left = blocks_between_looks;
    double now = seconds_now();
    if (now - started_at < seconds_before_showing || now - drawn_at < seconds_between_drawings)
        return;
    int percent =
        static_cast<int>(position >= watched_length ? 100 : position * 100 / watched_length);
    if (percent == shown_percent && terminal_passing_line_marked()) return;
    // The line goes only where the cursor stands at the start of a row of its own, and only
    // where it fits on that row: erasing it must leave nothing behind.
    if (screen_column() != 0 || terminal_width() < 8 || !in_foreground()) return;
    char text[16];
    int size = std::snprintf(text, sizeof text, "\r%4d %%", percent);
    // Marked before anything is drawn, so that a signal handler erases a line half written too.
    terminal_mark_passing_line(true);
    screen_control(std::string_view(text, static_cast<std::size_t>(size)));
    screen_flush();
    drawn_at = now;
    shown_percent = percent;
}

void progress_finish() {
    watching = false;
    progress_blocks_left = idle_blocks;
    if (!terminal_passing_line_marked()) return;
    terminal_mark_passing_line(false);
    screen_control(erase_passing_line_text);
    screen_flush();
}
