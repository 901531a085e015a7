// The two files of a conversion: the input file that a typed name finds, the output file beside
// it, and opening both. Every refusal is shown from here, and nothing else decides which file is
// emptied: the output is chosen by name while the dialogue runs (so that equal names are refused
// before any other question), and opened, checked against the open input and only then emptied
// once the input is open and not empty.
#pragma once

#include <string>
#include <string_view>

// Where a dialogue ended: the names are settled and the conversion follows, the user quit with
// an empty answer, or a refusal was shown.
enum class dialogue_end { go_on, quit, refused };
// Where a conversion run ended: the output complete, or a refusal shown and nothing written.
enum class run_end { completed, refused };
// The exit status of a run that converted nothing because it refused; a completed conversion
// and a quit end with 0.
inline constexpr int refusal_status = 1;

// A file as a conversion has it.
struct conversion_file {
    bool refused;     // a refusal was shown: there is no file to go on with
    std::string name; // as the screen shows it: code page 437, in capitals
    std::string path; // where it lies, or will lie, on disk (UTF-8)
};

// The input file of the name as the user gave it, or of the name with extension (".RAW")
// added; refused, with " No input file." shown, when neither finds a file.
conversion_file find_input_file(std::string_view given, std::string_view extension);
// The output file beside the input, named with letters ("MAP") for its extension; refused, with
// " Filenames must differ." shown, when the two names are equal or reach one file.
conversion_file choose_output_file(const conversion_file& input, std::string_view letters);
// The dialogue's question for the input file: shows prompt, takes the answer, finds the input
// and chooses the output. Ends with quit for an empty answer, refused once a refusal is shown.
dialogue_end ask_for_files(std::string_view prompt, std::string_view extension,
                           std::string_view letters, conversion_file& input,
                           conversion_file& output);
// Opens the input at input_path and the output beside it, made anew from the letters; false,
// with both closed and the output as it was, when the input is empty (" This file is empty!")
// or the output opened is a file open already (" Filenames must differ.").
bool open_conversion_files(int input_channel, const std::string& input_path, int output_channel,
                           std::string_view letters);
