#include "terminal_keys.hpp"

#include "cp437.hpp"
#include "terminal.hpp"

#include <cerrno>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

// How long to wait after an Esc for the rest of a sequence: a lone Esc is told from the start
// of a sequence by this pause. Bytes of a sequence already begun may lag a little more.
constexpr int esc_wait_ms = 50;
constexpr int sequence_wait_ms = 500;

constexpr int timed_out = -1;
constexpr int input_gone = -2;
constexpr int resumed = -3;

// A byte read too far, to be read again; and code page 437 bytes still to hand out.
int unread_byte = -1;
std::string typed_bytes;
// A stop and continue came while waiting; the next key reports it.
bool resume_seen = false;

// The next byte of standard input; timed_out after wait_ms (never when wait_ms is -1).
int read_byte(int wait_ms) {
    if (unread_byte >= 0) {
        int b = unread_byte;
        unread_byte = -1;
        return b;
    }
    for (;;) {
        if (terminal_take_resume()) {
            resume_seen = true;
            return resumed;
        }
        pollfd in{0, POLLIN, 0};
        int ready = poll(&in, 1, wait_ms);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) return timed_out;
        unsigned char b;
        ssize_t got = read(0, &b, 1);
        if (got == 1) return b;
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        return input_gone;
    }
}

bool is_continuation(int b) {
    return b >= 0 && (b & 0xC0) == 0x80;
}

// The number of bytes of the UTF-8 character that lead begins; 1 for a byte that begins none.
int utf8_length(int lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 1;
}

// Reads the continuation bytes of the character that lead begins, and gives the first code
// page 437 byte it makes; the others wait in typed_bytes. Bytes that are not UTF-8 are taken
// as they are.
int typed_character(int lead) {
    std::string utf8(1, static_cast<char>(lead));
    for (int k = utf8_length(lead); k > 1; --k) {
        int b = read_byte(sequence_wait_ms);
        if (!is_continuation(b)) {
            if (b >= 0) unread_byte = b;
            break;
        }
        utf8 += static_cast<char>(b);
    }
    typed_bytes += utf8_to_cp437(utf8);
    if (typed_bytes.empty()) return key_ignored;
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
    default: return key_ignored;
    }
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
    std::string parameters;
    while (b >= 0x30 && b <= 0x3F) {
        parameters += static_cast<char>(b);
        b = read_byte(sequence_wait_ms);
    }
    // rxvt ends shifted keys with "$" (ESC [ 3 $), which would otherwise begin an intermediate.
    if (b == '$' && !parameters.empty()) return key_ignored;
    while (b >= 0x20 && b <= 0x2F) b = read_byte(sequence_wait_ms);
    if (b < 0x40 || b > 0x7E) {
        // Broken off: the sequence is dropped, a key that came instead is read again.
        if (b >= 0) unread_byte = b;
        return key_ignored;
    }
    bool private_parameters = !parameters.empty() && parameters[0] >= 0x3C;
    if (private_parameters) return key_ignored;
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

int read_escape() {
    int b = read_byte(esc_wait_ms);
    if (b < 0) return key_escape;
    if (b == '[') return read_sequence(true);
    if (b == 'O') return read_sequence(false);
    if (b == 0x1B) {
        // Esc pressed twice: this one is a key, the next begins anew.
        unread_byte = b;
        return key_escape;
    }
    // Alt with a key: swallowed with the whole character.
    for (int k = utf8_length(b); k > 1; --k) {
        int next = read_byte(sequence_wait_ms);
        if (!is_continuation(next)) {
            if (next >= 0) unread_byte = next;
            break;
        }
    }
    return key_ignored;
}

} // namespace

int read_key() {
    if (resume_seen) {
        resume_seen = false;
        return key_resumed;
    }
    if (!typed_bytes.empty()) {
        int first = static_cast<unsigned char>(typed_bytes[0]);
        typed_bytes.erase(0, 1);
        return first;
    }
    int b = read_byte(-1);
    if (b == resumed) return read_key();
    if (b == input_gone) return key_input_gone;
    if (b == '\r' || b == '\n') return key_enter;
    if (b == 0x7F || b == 0x08) return key_backspace;
    if (b == 0x1B) return read_escape();
    if (b < 0x20) return key_ignored;
    if (b < 0x80) return b;
    return typed_character(b);
}
