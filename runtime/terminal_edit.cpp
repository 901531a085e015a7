// The line editor on a terminal: the line is drawn in place after the prompt, wrapping at the
// terminal's width, with the character at the editing position in reverse video. The real
// cursor is hidden while editing; the highlight stands in for it.
#include "terminal_edit.hpp"

#include "cp437.hpp"
#include "name_completion.hpp"
#include "screen.hpp"
#include "terminal.hpp"
#include "terminal_keys.hpp"

#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Inserting or overwriting; switched by Insert and kept from one answer to the next.
bool insert_mode = true;

// Where the drawing begins (the column after the prompt) and the row of the drawing the
// terminal's cursor stands on, counted from the first.
long start_column = 0;
long cursor_row = 0;

std::string number_text(long n) {
    return std::to_string(n);
}

// Draws the line from its start, over what was drawn before, and leaves the cursor at its end.
void draw(const std::string& line, std::size_t position, bool highlight) {
    long width = terminal_width();
    std::string out = "\r";
    if (cursor_row > 0) out += "\x1b[" + number_text(cursor_row) + "A";
    if (start_column > 0) out += "\x1b[" + number_text(start_column) + "C";
    out += "\x1b[J";
    long cells = static_cast<long>(line.size());
    if (highlight) {
        out += cp437_screen_utf8(std::string_view(line).substr(0, position));
        out += "\x1b[7m";
        out += position < line.size() ? cp437_screen_utf8(line.substr(position, 1)) : " ";
        out += "\x1b[27m";
        if (position < line.size()) out += cp437_screen_utf8(line.substr(position + 1));
        if (position == line.size()) ++cells;
    } else {
        out += cp437_screen_utf8(line);
    }
    screen_control(out);
    // A drawing that ends at the right edge leaves the cursor on its last row until the next
    // character is written.
    long end = start_column + cells;
    cursor_row = end > 0 && end % width == 0 ? end / width - 1 : end / width;
}

// Takes the column after the prompt as the start of the drawing.
void begin_drawing() {
    long width = terminal_width();
    start_column = screen_column() % width;
    cursor_row = 0;
    // A prompt that fills its last row to the edge leaves the cursor there until the next
    // character: the drawing begins on a fresh row.
    if (start_column == 0 && screen_column() > 0) screen_control("\r\n");
}

// Shows the names under the line, then the prompt and the line again below them, as a shell
// does.
void list_names(const std::string& line, const std::vector<std::string>& names) {
    draw(line, line.size(), false);
    std::string out = "\r\n";
    for (const std::string& row : listing_rows(names, terminal_width()))
        out += cp437_screen_utf8(row) + "\r\n";
    out += cp437_screen_utf8(screen_row_text());
    screen_control(out);
    begin_drawing();
}

} // namespace

bool terminal_can_edit() {
    return isatty(0) && isatty(1);
}

std::string terminal_edit_line(int max_length, bool complete_names) {
    std::size_t limit = max_length > 0 ? static_cast<std::size_t>(max_length) : 0;
    terminal_enter_raw();
    begin_drawing();
    screen_control("\x1b[?25l");
    terminal_cursor_hidden(true);

    std::string line;
    std::size_t position = 0;
    // The last key was a Tab that added nothing: the next Tab lists the names instead.
    bool tab_added_nothing = false;
    draw(line, position, true);
    screen_flush();
    for (;;) {
        int key = read_key();
        if (key == key_enter) break;
        if (key == key_input_gone) {
            // Nobody is there to finish the line: it ends empty, as at the end of a pipe.
            line.clear();
            position = 0;
            break;
        }
        bool listing_asked = tab_added_nothing;
        tab_added_nothing = false;
        switch (key) {
        case key_tab: {
            // Only the name at the end of the line is completed; elsewhere Tab does nothing.
            if (!complete_names || position != line.size()) break;
            completion done = complete_name(line, limit, listing_asked);
            if (done.beep) screen_control("\a");
            tab_added_nothing = done.line == line;
            if (!done.listed.empty()) list_names(line, done.listed);
            line = done.line;
            position = line.size();
            break;
        }
        case key_resumed:
            // Whatever the shell wrote meanwhile stays; the prompt and the line come again on
            // the row where the cursor is now.
            screen_control("\r\x1b[J" + cp437_screen_utf8(screen_row_text()));
            begin_drawing();
            break;
        case key_backspace:
            if (position > 0) line.erase(--position, 1);
            break;
        case key_delete:
            if (position < line.size()) line.erase(position, 1);
            break;
        case key_left:
            if (position > 0) --position;
            break;
        case key_right:
            if (position < line.size()) ++position;
            break;
        case key_home: position = 0; break;
        case key_end: position = line.size(); break;
        case key_escape:
            line.clear();
            position = 0;
            break;
        case key_insert: insert_mode = !insert_mode; break;
        default:
            if (key < 0x20 || key > 0xFF) break;
            if (insert_mode || position == line.size()) {
                if (line.size() >= limit) {
                    // A full line: insert mode refuses with a beep; overwrite at the end just
                    // does nothing.
                    if (insert_mode) screen_control("\a");
                    break;
                }
                line.insert(position, 1, static_cast<char>(key));
            } else {
                line[position] = static_cast<char>(key);
            }
            ++position;
            break;
        }
        draw(line, position, true);
        screen_flush();
    }
    draw(line, position, false);
    screen_text("\r\n");
    screen_control("\x1b[?25h");
    screen_flush();
    terminal_cursor_hidden(false);
    terminal_restore();
    return line;
}
