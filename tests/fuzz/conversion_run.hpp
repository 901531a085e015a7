// The check of a whole conversion run on an input file of any bytes, shared by the targets of the
// two formats. Each of them links one program's core, and the names below are that program's:
// this header runs its run_conversion through the channel layer on scratch files.
#pragma once

#include "conversion.hpp"
#include "fuzz_stop.hpp"
#include "program_state.hpp"

#include <string>
#include <string_view>
#include <unistd.h>

// What a model of the format expects of a run: the bytes of the output file, and the stop the
// run ends with (0 for none).
struct expected_run {
    std::string output;
    int stop;
};

// Puts file into the scratch file input_file, runs the conversion into output_file with the
// program's state as the caller left it (reset, options chosen) and the input path the dialogue
// would settle, and checks the stop and the output's bytes against what model expects of file. An
// empty file is refused without an output file; the model is not asked about it.
inline void check_conversion_run(std::string_view file, std::string_view input_file,
                                 std::string_view output_file,
                                 expected_run (*model)(std::string_view file)) {
    // The screen of the programs says nothing that is checked here.
    static const bool silenced = (silence_screen(), true);
    (void)silenced;
    const std::string input = scratch_file(input_file), output = scratch_file(output_file);
    put_file(input, file);
    unlink(output.c_str());
    input_path = input;

    int stop = 0;
    run_end end = run_end::refused;
    try {
        end = run_conversion();
    } catch (const program_stop& s) {
        stop = s.number;
    }
    if (file.empty()) {
        FUZZ_CHECK(stop == 0);
        FUZZ_CHECK(end == run_end::refused);
        FUZZ_CHECK(access(output.c_str(), F_OK) != 0);
        return;
    }
    expected_run expected = model(file);
    FUZZ_CHECK(stop == expected.stop);
    FUZZ_CHECK(stop != 0 || end == run_end::completed);
    FUZZ_CHECK(get_file(output) == expected.output);
}
