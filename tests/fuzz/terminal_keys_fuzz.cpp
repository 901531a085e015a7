// The key reader on any bytes typed or pasted: escape sequences whole or broken off, UTF-8 whole
// or cut, control bytes. The bytes come through a pipe on standard input that ends after them.
//
// Checked: every key is a code page 437 byte or a named key; there are never more keys than
// bytes; the end of the input is reported and nothing is left over for the next input; the
// same bytes given as a line of text make the same keys, each with the bytes it was read from,
// which together are the text; and plain typed text comes out byte for byte (printable ASCII as
// it is, UTF-8 as code page 437).
// The input's printable bytes inside a string sequence, and its first three bytes as an X10 mouse
// report, are swallowed whole: only the text typed after them is left.
#include "cp437.hpp"
#include "fuzz_stop.hpp"
#include "terminal_keys.hpp"

#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Puts the bytes on standard input: a pipe holding them, with no writer left.
void type_into_standard_input(std::string_view bytes) {
    int ends[2];
    if (pipe(ends) != 0) finding("no pipe");
    fcntl(ends[1], F_SETPIPE_SZ, 1 << 16);
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t put = write(ends[1], bytes.data() + done, bytes.size() - done);
        if (put <= 0) finding("the pipe does not take the input");
        done += static_cast<std::size_t>(put);
    }
    close(ends[1]);
    dup2(ends[0], 0);
    close(ends[0]);
}

bool plain_text(std::string_view bytes) {
    for (unsigned char b : bytes)
        if (b < 0x20 || b == 0x7F) return false;
    return true;
}

// The keys read from the bytes as typed, with the checks that hold for any input.
std::vector<int> typed_keys(std::string_view bytes) {
    type_into_standard_input(bytes);
    std::vector<int> keys;
    for (;;) {
        int key = read_key();
        if (key == key_input_gone) break;
        FUZZ_CHECK(key >= 0 && key < key_resumed);
        keys.push_back(key);
        FUZZ_CHECK(keys.size() <= bytes.size());
    }
    // Nothing is kept back: the next read sees the end at once.
    FUZZ_CHECK(read_key() == key_input_gone);
    return keys;
}

// The text typed in the bytes: the code page 437 bytes among the keys read.
std::string typed_text(std::string_view bytes) {
    std::string text;
    for (int key : typed_keys(bytes))
        if (key < 256) text += static_cast<char>(key);
    return text;
}

// The bytes without the control bytes that end a string sequence early.
std::string printable_part(std::string_view bytes) {
    std::string out;
    for (unsigned char b : bytes)
        if (b >= 0x20 && b != 0x7F) out += static_cast<char>(b);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 60000) return 0; // more than the pipe holds
    std::string_view bytes = as_text(data, size);
    std::vector<int> keys = typed_keys(bytes);
    // A line a dumb terminal collected is read into the same keys, without standard input, and
    // the bytes of the keys are the line's, in order, each once.
    std::vector<int> text_keys;
    std::string key_bytes;
    for (const text_key& key : keys_in_text(bytes)) {
        text_keys.push_back(key.key);
        key_bytes += key.bytes;
    }
    FUZZ_CHECK(text_keys == keys);
    FUZZ_CHECK(key_bytes == bytes);
    std::string text;
    for (int key : keys)
        if (key < 256) text += static_cast<char>(key);
    if (plain_text(bytes)) FUZZ_CHECK(text == utf8_to_cp437(bytes));

    // Whatever a string sequence holds, it is swallowed whole, and so are a mouse report's bytes.
    const char* starts[] = {"\x1b]", "\x1bP", "\x1b_", "\x1b^", "\x1bX"};
    const char* ends[] = {"\x07", "\x1b\\"};
    std::string string_sequence =
        std::string(starts[size % 5]) + printable_part(bytes) + ends[size / 5 % 2] + "ok";
    FUZZ_CHECK(typed_text(string_sequence) == "ok");
    if (size >= 3)
        FUZZ_CHECK(typed_text("\x1b[M" + std::string(bytes.substr(0, 3)) + "ok") == "ok");
    return 0;
}
