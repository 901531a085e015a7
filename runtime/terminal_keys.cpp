#include "terminal_keys.hpp"

#include "cp437.hpp"
#include "runtime_error.hpp"
#include "terminal.hpp"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// How long to wait after an Esc for the rest of a sequence: a lone Esc is told from the start
// of a sequence by this pause. Bytes of a sequence already begun may lag a little more.
constexpr int esc_wait_ms = 50;
constexpr int sequence_wait_ms = 500;

constexpr int timed_out = -1;
constexpr int input_gone = -2;
constexpr int event_came = -3;

constexpr std::size_t npos = std::string::npos;

// Bytes read too far, to be read again first; and code page 437 bytes still to hand out.
std::string unread_bytes;
std::string typed_bytes;
// A stop and continue, or a change of size, came while waiting for a key; the next key reports
// it.
bool resume_seen = false;
bool resize_seen = false;
// While keys_in_text runs: the bytes still to be taken, in place of standard input.
bool reading_text = false;
std::string_view text_left;

// The next byte of standard input; timed_out after wait_ms (never when wait_ms is -1). Only the
// wait for a new key (wait_ms -1) is ended by a stop and continue or a change of size: the bytes
// of a sequence already begun are read first.
int read_byte(int wait_ms) {
    if (!unread_bytes.empty()) {
        int b = static_cast<unsigned char>(unread_bytes[0]);
        unread_bytes.erase(0, 1);
        return b;
    }
    if (reading_text) {
        if (text_left.empty()) return timed_out;
        int b = static_cast<unsigned char>(text_left[0]);
        text_left.remove_prefix(1);
        return b;
    }
    for (;;) {
        input_wait waited = terminal_wait_for_input(wait_ms, wait_ms < 0);
        if (waited == input_wait::resumed) resume_seen = true;
        if (waited == input_wait::resized) resize_seen = true;
        if (waited == input_wait::resumed || waited == input_wait::resized) return event_came;
        if (waited == input_wait::timed_out) return timed_out;
        unsigned char b;
        ssize_t got = read(0, &b, 1);
        if (got == 1) return b;
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (got < 0 && !terminal_hung_up())
            runtime_error(-13, std::string("reading the terminal: ") + std::strerror(errno));
        return input_gone;
    }
}

// Puts a byte back in front of what is still to be read; nothing for a wait that gave no byte.
void read_again(int b) {
    if (b >= 0) unread_bytes.insert(unread_bytes.begin(), static_cast<char>(b));
}

// A continuation byte of UTF-8; not a wait that gave no byte.
bool is_continuation(int b) {
    return b >= 0 && is_utf8_continuation(static_cast<unsigned char>(b));
}

// Reads the continuation bytes of the character that lead begins, and gives the first code
// page 437 byte it makes; the others wait in typed_bytes. Bytes that are not UTF-8 are taken
// as they are.
int typed_character(int lead) {
    std::string utf8(1, static_cast<char>(lead));
    for (int k = utf8_length(static_cast<unsigned char>(lead)); k > 1; --k) {
        int b = read_byte(sequence_wait_ms);
        if (!is_continuation(b)) {
            read_again(b);
            break;
        }
        utf8 += static_cast<char>(b);
    }
    typed_bytes += utf8_to_cp437(utf8);
    if (typed_bytes.empty()) return key_lacking;
    int first = static_cast<unsigned char>(typed_bytes[0]);
    typed_bytes.erase(0, 1);
    return first;
}

int key_of_final(int final) {
    switch (final) {
    case 'A': return key_home; // Up
    case 'B': return key_end;  // Down
    case 'C': return key_right;
    case 'D': return key_left;
    case 'H': return key_home;
    case 'F': return key_end;
    default: return key_ignored;
    }
}

int key_of_tilde(int number) {
    switch (number) {
    case 1:
    case 7: return key_home;
    case 4:
    case 8: return key_end;
    case 2: return key_insert;
    case 3: return key_delete;
    case 200: return key_paste_begin;
    case 201: return key_paste_end;
    default: return key_ignored;
    }
}

// An X10 mouse report after its ESC [ M: three bytes of any value (button, column, row), each
// awaited as long as a byte of a sequence, so that a report cut short takes no key typed later.
int skip_mouse_report() {
    for (int k = 0; k < 3; ++k)
        if (read_byte(sequence_wait_ms) < 0) break;
    return key_ignored;
}

// After ESC [ or ESC O: parameter bytes, intermediate bytes, one final byte. The first number
// of the parameters picks the key of a "~" sequence; the others (modifiers) do not matter.
int read_sequence(bool after_bracket) {
    int b = read_byte(sequence_wait_ms);
    if (after_bracket && b == '[') {
        // The Linux console's function keys: ESC [ [ A to E.
        read_byte(sequence_wait_ms);
        return key_ignored;
    }
    if (after_bracket && b == 'M') return skip_mouse_report();
    std::string parameters;
    while (b >= 0x30 && b <= 0x3F) {
        parameters += static_cast<char>(b);
        b = read_byte(sequence_wait_ms);
    }
    // rxvt ends shifted keys with "$" after a lone number (ESC [ 3 $). After other parameters
    // it is an intermediate byte, as in a terminal's reply ESC [ ? 2004 ; 2 $ y.
    if (b == '$' && !parameters.empty() && parameters.find_first_not_of("0123456789") == npos)
        return key_ignored;
    bool intermediates = false;
    for (; b >= 0x20 && b <= 0x2F; b = read_byte(sequence_wait_ms)) intermediates = true;
    if (b < 0x40 || b > 0x7E) {
        // Broken off: the sequence is dropped, a key that came instead is read again.
        read_again(b);
        return key_ignored;
    }
    // Keys have neither private parameters nor intermediate bytes; replies and reports do.
    bool private_parameters = !parameters.empty() && parameters[0] >= 0x3C;
    if (private_parameters || intermediates) return key_ignored;
    if (b == '~') {
        if (!after_bracket) return key_ignored;
        int number = 0;
        for (char c : parameters) {
            if (c < '0' || c > '9') break;
            number = number * 10 + (c - '0');
            if (number > 1000) break;
        }
        return key_of_tilde(number);
    }
    return key_of_final(b);
}

// ESC ] (operating system command), ESC P (device control string), ESC _ (application program
// command), ESC ^ (privacy message) and ESC X (start of string) begin a string that ends at BEL
// or at ESC \; terminals send them as replies, colours and titles for instance.
bool begins_string(int b) {
    return b == ']' || b == 'P' || b == '_' || b == '^' || b == 'X';
}

// Swallows the rest of a string sequence. A reply comes in one piece, and its text is printable,
// so the string is over also at a pause, and at a control byte or an ESC that does not begin
// ESC \: that byte, or the ESC with the byte after it, is read again as the key it begins. So
// Enter, Backspace and a key typed after a reply cut short are never lost.
int skip_string() {
    // Alt with ] P _ ^ or X sends the same two bytes as the start of a string; a reply's next
    // byte comes with them, a key typed afterwards comes later.
    int wait = esc_wait_ms;
    for (;;) {
        int b = read_byte(wait);
        wait = sequence_wait_ms;
        if (b < 0 || b == 0x07) return key_ignored;
        if (b == 0x1B) {
            // As after any ESC, a pause makes it the Esc key.
            int next = read_byte(esc_wait_ms);
            if (next == '\\') return key_ignored;
            read_again(next);
            read_again(b);
            return key_ignored;
        }
        if (b < 0x20 || b == 0x7F) {
            read_again(b);
            return key_ignored;
        }
    }
}

int read_escape() {
    int b = read_byte(esc_wait_ms);
    if (b < 0) return key_escape;
    if (b == '[') return read_sequence(true);
    if (b == 'O') return read_sequence(false);
    if (begins_string(b)) return skip_string();
    if (b == 0x1B) {
        // Esc pressed twice: this one is a key, the next begins anew.
        read_again(b);
        return key_escape;
    }
    // Alt with a key: swallowed with the whole character.
    for (int k = utf8_length(static_cast<unsigned char>(b)); k > 1; --k) {
        int next = read_byte(sequence_wait_ms);
        if (!is_continuation(next)) {
            read_again(next);
            break;
        }
    }
    return key_ignored;
}

} // namespace

int read_key() {
    if (resume_seen && !reading_text) {
        resume_seen = false;
        return key_resumed;
    }
    if (resize_seen && !reading_text) {
        resize_seen = false;
        return key_resized;
    }
    if (!typed_bytes.empty()) {
        int first = static_cast<unsigned char>(typed_bytes[0]);
        typed_bytes.erase(0, 1);
        return first;
    }
    int b = read_byte(-1);
    if (b == event_came) return read_key();
    if (b == input_gone) return key_input_gone;
    if (b == timed_out) return key_ignored; // the end of the text given to keys_in_text
    if (b == '\r' || b == '\n') return key_enter;
    if (b == 0x7F || b == 0x08) return key_backspace;
    if (b == 0x1B) return read_escape();
    if (b == '\t') return key_tab;
    if (b == 0x04) return key_end_of_input;
    if (b == 0x1C) return key_quit;
    if (b < 0x20) return key_ignored;
    if (b < 0x80) return b;
    return typed_character(b);
}

std::vector<text_key> keys_in_text(std::string_view text) {
    reading_text = true;
    text_left = text;
    std::vector<text_key> keys;
    // How far the keys have read: bytes read too far are still to be read.
    auto read_up_to = [&] { return text.size() - text_left.size() - unread_bytes.size(); };
    while (!text_left.empty() || !unread_bytes.empty() || !typed_bytes.empty()) {
        std::size_t from = read_up_to();
        int key = read_key();
        keys.push_back({key, text.substr(from, read_up_to() - from)});
    }
    reading_text = false;
    return keys;
}
