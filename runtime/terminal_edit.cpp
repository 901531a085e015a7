// The line editor on a terminal: the line is drawn in place after the prompt, wrapping at the
// terminal's width, with the character at the editing position in reverse video. The real
// cursor is hidden while editing; the highlight stands in for it. One state holds the edit; each
// key has its function, which takes the state and gives it back changed.
#include "terminal_edit.hpp"

#include "cp437.hpp"
#include "name_completion.hpp"
#include "screen.hpp"
#include "terminal.hpp"
#include "terminal_keys.hpp"
#include "terminal_sequences.hpp"

#include <csignal>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Inserting or overwriting; switched by Insert and kept from one answer to the next.
bool inserting = true;

struct edit_state {
    std::string prompt;    // the text on the prompt's row before the line, drawn again with it
    long prompt_cells = 0; // the columns it takes, counted from the start of its first row
    std::string line;      // what is typed, code page 437 bytes
    std::size_t position = 0;
    std::size_t limit = 0; // the longest line allowed
    bool insert_mode = true;
    bool complete_names = false;
    bool tab_added_nothing = false; // the last key was a Tab that added nothing
    bool pasting = false;           // the keys come from a paste, not from the keyboard
    long width = 80;                // the terminal's width in columns, as last measured
    long start_column = 0;          // the column after the prompt, where the drawing begins
    bool fresh_row = false; // the prompt ended at the right edge: the drawing begins below it
    long drawn_cells = 0;   // the cells of the last drawing
    long cursor_row = 0;    // the row of the drawing the cursor stands on, counted from its first
};

// The row, counted from 0, on which the cursor stands after cells from the start of a row. A
// row written to its right edge keeps the cursor there until the next character is written.
long row_after(long cells, long width) {
    return cells > 0 && cells % width == 0 ? cells / width - 1 : cells / width;
}

// Draws the line from its start, over what was drawn before, and leaves the cursor at its end.
edit_state draw(edit_state s, bool highlight) {
    std::string out = "\r" + cursor_up(s.cursor_row) + cursor_right(s.start_column);
    out += erase_below;
    const std::string& line = s.line;
    long cells = static_cast<long>(line.size());
    if (highlight) {
        out += cp437_screen_utf8(std::string_view(line).substr(0, s.position));
        out += reverse_video;
        out += s.position < line.size() ? cp437_screen_utf8(line.substr(s.position, 1)) : " ";
        out += normal_video;
        if (s.position < line.size()) out += cp437_screen_utf8(line.substr(s.position + 1));
        if (s.position == line.size()) ++cells;
    } else {
        out += cp437_screen_utf8(line);
    }
    screen_control(out);
    s.drawn_cells = cells;
    s.cursor_row = row_after(s.start_column + cells, s.width);
    return s;
}

// Measures the width and takes the column after the prompt as the start of the drawing; the
// cursor stands right after the prompt.
edit_state begin_drawing(edit_state s) {
    s.width = terminal_width();
    s.start_column = s.prompt_cells % s.width;
    s.cursor_row = 0;
    s.drawn_cells = 0;
    // A prompt that fills its last row to the edge leaves the cursor there until the next
    // character: the drawing begins on a fresh row.
    s.fresh_row = s.start_column == 0 && s.prompt_cells > 0;
    if (s.fresh_row) screen_control("\r\n");
    return s;
}

// Asks whether a long listing is wanted, on a row of its own under the line: y or Space say
// yes, any other key no. A stop or a new width is no key: the question is drawn anew, as the
// line is (below), and waits on.
bool listing_wanted(std::size_t count) {
    std::string question = listing_question(count);
    screen_control("\r\n" + question);
    for (;;) {
        screen_flush();
        int key = read_key();
        if (key == key_resumed) {
            screen_control("\r" + std::string(erase_below) + question);
        } else if (key == key_resized) {
            long rows = row_after(static_cast<long>(question.size()), terminal_width());
            screen_control("\r" + cursor_up(rows) + std::string(erase_below) + question);
        } else {
            return key == 'y' || key == 'Y' || key == ' ';
        }
    }
}

// Shows the names under the line, then the prompt and the line again below them, as a shell
// does; a long listing only when the user wants it.
edit_state list_names(edit_state s, const std::vector<std::string>& names) {
    s = draw(s, false);
    bool shown = names.size() <= names_listed_unasked || listing_wanted(names.size());
    std::string out = "\r\n";
    if (shown)
        for (const std::string& row : listing_rows(names, terminal_width()))
            out += cp437_screen_utf8(row) + "\r\n";
    out += cp437_screen_utf8(s.prompt);
    screen_control(out);
    return begin_drawing(s);
}

// Tab: completes the name at the end of the line; elsewhere in it, Tab does nothing. A Tab that
// adds nothing beeps, and the next one lists the names.
edit_state complete_at_end(edit_state s, bool listing_asked) {
    if (!s.complete_names || s.position != s.line.size()) return s;
    completion done = complete_name(s.line, s.limit, listing_asked);
    if (done.beep) screen_control("\a");
    bool added_nothing = done.line == s.line;
    if (!done.listed.empty()) s = list_names(s, done.listed);
    s.line = done.line;
    s.position = s.line.size();
    s.tab_added_nothing = added_nothing;
    return s;
}

// Back after a stop: whatever the shell wrote meanwhile stays; the prompt and the line come
// again on the row where the cursor is now.
edit_state draw_again_here(edit_state s) {
    screen_control("\r" + std::string(erase_below) + cp437_screen_utf8(s.prompt));
    return begin_drawing(s);
}

// A new width: the terminal has wrapped the rows of the prompt and the line anew, keeping the
// cursor at its place in the text and the rows above in their order, as tmux and most terminals
// do. So the rows from the prompt's start to the cursor are counted at the new width, and the
// prompt is written again from there over itself; the drawing that follows erases what is after
// it. (Erasing from the prompt's start instead would make tmux keep a screen cleared from its
// top left corner in its history.)
edit_state fit_to_new_width(edit_state s) {
    long width = terminal_width();
    long rows_up = s.fresh_row
                       ? row_after(s.prompt_cells, width) + 1 + row_after(s.drawn_cells, width)
                       : row_after(s.prompt_cells + s.drawn_cells, width);
    screen_control("\r" + cursor_up(rows_up) + cp437_screen_utf8(s.prompt));
    return begin_drawing(s);
}

edit_state delete_before(edit_state s) {
    if (s.position > 0) s.line.erase(--s.position, 1);
    return s;
}

edit_state delete_at(edit_state s) {
    if (s.position < s.line.size()) s.line.erase(s.position, 1);
    return s;
}

edit_state move_left(edit_state s) {
    if (s.position > 0) --s.position;
    return s;
}

edit_state move_right(edit_state s) {
    if (s.position < s.line.size()) ++s.position;
    return s;
}

edit_state move_home(edit_state s) {
    s.position = 0;
    return s;
}

edit_state move_end(edit_state s) {
    s.position = s.line.size();
    return s;
}

edit_state clear_line(edit_state s) {
    s.line.clear();
    s.position = 0;
    return s;
}

edit_state switch_mode(edit_state s) {
    s.insert_mode = !s.insert_mode;
    return s;
}

// A character: inserted, or put over the one at the editing position. A full line refuses it:
// insert mode with a beep, overwrite at the end quietly; a pasted one always beeps, so that no
// character of a paste is lost unheard.
edit_state type_character(edit_state s, int key) {
    if (key < 0x20 || key > 0xFF) {
        if (s.pasting) screen_control("\a");
        return s;
    }
    if (s.insert_mode || s.position == s.line.size()) {
        if (s.line.size() >= s.limit) {
            if (s.insert_mode || s.pasting) screen_control("\a");
            return s;
        }
        s.line.insert(s.position, 1, static_cast<char>(key));
    } else {
        s.line[s.position] = static_cast<char>(key);
    }
    ++s.position;
    return s;
}

// Ctrl+\: the program ends as SIGQUIT ends it, the signal that raw mode keeps the key from
// sending; its handler puts the terminal back first. Where SIGQUIT is ignored, nothing happens.
edit_state quit_as_asked(edit_state s) {
    screen_flush();
    raise(SIGQUIT);
    return s;
}

// True when the key ends the edit: Enter, Ctrl+D on an empty line, a terminal gone. Inside a
// paste none does: a pasted line break or Ctrl+D is text that cannot be inserted.
bool ends_edit(const edit_state& s, int key) {
    if (key == key_input_gone) return true;
    if (s.pasting) return false;
    return key == key_enter || (key == key_end_of_input && s.line.empty());
}

// The state after key: the function of the key. The keys that end the edit come before it.
// Pasted text is taken as typed, but for the keys that a paste cannot mean: a pasted Tab
// completes nothing, a line break accepts nothing, Ctrl+\ quits nothing; they beep, as a pasted
// character that cannot be inserted does (type_character).
edit_state after_key(edit_state s, int key) {
    bool listing_asked = s.tab_added_nothing;
    s.tab_added_nothing = false;
    if (s.pasting && (key == key_tab || key == key_enter || key == key_quit ||
                      key == key_end_of_input || key == key_lacking || key == key_ignored)) {
        screen_control("\a");
        return s;
    }
    switch (key) {
    case key_paste_begin: s.pasting = true; return s;
    case key_paste_end: s.pasting = false; return s;
    case key_quit: return quit_as_asked(s);
    case key_tab: return complete_at_end(s, listing_asked);
    case key_resumed: return draw_again_here(s);
    case key_resized: return fit_to_new_width(s);
    case key_backspace: return delete_before(s);
    case key_delete: return delete_at(s);
    case key_left: return move_left(s);
    case key_right: return move_right(s);
    case key_home: return move_home(s);
    case key_end: return move_end(s);
    case key_escape: return clear_line(s);
    case key_insert: return switch_mode(s);
    default: return type_character(s, key);
    }
}

// Raw mode, the cursor hidden, the empty line drawn after the prompt.
edit_state begin_edit(int max_length, bool complete_names) {
    edit_state s;
    s.prompt = screen_row_text();
    s.prompt_cells = screen_column();
    s.limit = max_length > 0 ? static_cast<std::size_t>(max_length) : 0;
    s.insert_mode = inserting;
    s.complete_names = complete_names;
    terminal_enter_raw();
    // Pastes are marked while the line is edited, and only then: a paste is told from typing.
    screen_control(bracketed_paste_on);
    terminal_paste_marked(true);
    s = begin_drawing(s);
    screen_control(hide_cursor);
    terminal_cursor_hidden(true);
    s = draw(s, true);
    screen_flush();
    return s;
}

// The line drawn once more without the highlight, the cursor on the next row and shown again,
// the terminal as it was.
std::string end_edit(edit_state s) {
    screen_control(bracketed_paste_off);
    terminal_paste_marked(false);
    s = draw(s, false);
    screen_text("\r\n");
    screen_control(show_cursor);
    screen_flush();
    terminal_cursor_hidden(false);
    terminal_restore();
    inserting = s.insert_mode;
    return s.line;
}

} // namespace

bool terminal_can_edit() {
    return isatty(0) && isatty(1) && !terminal_is_dumb();
}

std::string terminal_edit_line(int max_length, bool complete_names) {
    edit_state s = begin_edit(max_length, complete_names);
    for (;;) {
        int key = read_key();
        if (ends_edit(s, key)) {
            // Nobody is there to finish the line: it ends empty, as at the end of a pipe.
            if (key == key_input_gone) s = clear_line(s);
            break;
        }
        s = after_key(s, key);
        s = draw(s, true);
        screen_flush();
    }
    return end_edit(s);
}
