// The console dialogue: printing to the screen or a channel, typed answers, the existence test
// for file names, and the two ways a program ends (stop.hpp).
#pragma once

#include "stop.hpp"

#include <string>
#include <string_view>

// Where a print goes: the screen, or a file channel from 0 to 99.
struct print_target {
    bool is_screen;
    int channel;
};
inline constexpr print_target screen{true, 0};
constexpr print_target to_channel(int channel) {
    return {false, channel};
}

// Writes the bytes of text; no line break.
void print_text(print_target target, std::string_view text);
// Writes the bytes of text, then CR LF.
void print_line(print_target target, std::string_view text);
// Writes the one byte (0 to 255); 0 writes a NUL byte.
void print_char(print_target target, int byte);

// A typed line split at its first separating comma: the answer and what is left after the comma.
struct answer_split {
    std::string answer;
    std::string pending;
};
// Splits a typed line the way input_answer does, quotes and commas included.
answer_split split_answer(std::string_view line);
// The next answer: the text left from the last line if any, else the next answer line given as an
// argument, else a newly typed line; split.
std::string input_answer();
// The same for a question that asks for a file name: at a terminal, Tab completes the name
// typed at the end of the line.
std::string input_file_answer();
// Lets the user type one line of at most max_length bytes and returns it; with complete_names,
// Tab completes a file name at a terminal.
std::string edit_line(int max_length, bool complete_names);

// True when at least one ordinary file matches name; * and ? are wildcards in its last part.
bool file_exists(std::string_view name);
// The name of a conversion's output file, beside its input: the input name up to and including
// the dot of its extension, then letters ("MAP" or "RAW"); without an extension, the whole name,
// a dot and the letters. The extension is looked for in the file name, the last part of the
// path, from its second character on: "OLD.1/ROOM.RAW" gives "OLD.1/ROOM.MAP", ".LEVEL" gives
// ".LEVEL.MAP", "SCENE.V2.RAW" gives "SCENE.MAP".
std::string output_file_name(std::string_view input_name, std::string_view letters);

// Where a dialogue ended: the names are settled and the conversion follows, the user quit with
// an empty answer, or a refusal was shown.
enum class dialogue_end { go_on, quit, refused };
// Where a conversion run ended: the output complete, or a refusal shown and nothing written.
enum class run_end { completed, refused };
// The exit status of a run that converted nothing because it refused; a completed conversion
// and a quit end with 0.
inline constexpr int refusal_status = 1;
