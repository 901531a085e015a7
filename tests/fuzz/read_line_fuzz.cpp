// The channel layer on a file of any bytes: lines read with read_line, as the programs read them,
// checked against a plain model of the line rules, and written back through a channel.
//
// The first byte of the file also chooses, two bits per line, what else is done around each
// read: nothing, a look-ahead (position saved, line read, position set back, line read again),
// a file_length query, or a file_position query. Checked: every line, every end_of_file answer
// and position as the model gives them; error 62 exactly where the model finds no line left,
// and the place the stop would name, the line of the file, after every line; and the output
// file holding every line written before, also after the stop.
#include "channels.hpp"
#include "channels_internal.hpp"
#include "console.hpp"
#include "fuzz_stop.hpp"
#include "line_model.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string input = scratch_file("in.txt");
    static const std::string output = scratch_file("out.txt");
    std::string_view file = as_text(data, size);
    put_file(input, file);
    int choices = size > 0 ? data[0] : 0;

    open_input(1, input);
    FUZZ_CHECK(file_length(1) == static_cast<std::int64_t>(size));
    if (size == 0) {
        FUZZ_CHECK(end_of_file(1));
        close_all();
        return 0;
    }
    open_output(2, output);
    std::string written;
    std::size_t at = 0;
    std::size_t lfs = 0; // the LFs before at
    int line_number = 0;
    try {
        for (;;) {
            model_line expected = model_read(file, at);
            int choice = (choices >> (line_number % 4 * 2)) & 3;
            ++line_number;
            if (choice == 1) {
                std::int64_t saved = file_position(1);
                FUZZ_CHECK(saved == static_cast<std::int64_t>(at));
                if (!expected.stops) {
                    FUZZ_CHECK(read_line(1) == expected.bytes);
                    FUZZ_CHECK(file_position(1) == static_cast<std::int64_t>(expected.next));
                    set_file_position(1, saved);
                }
            } else if (choice == 2) {
                FUZZ_CHECK(file_length(1) == static_cast<std::int64_t>(size));
            } else if (choice == 3) {
                FUZZ_CHECK(file_position(1) == static_cast<std::int64_t>(at));
            }
            std::string line = read_line(1);
            FUZZ_CHECK(!expected.stops);
            FUZZ_CHECK(line == expected.bytes);
            for (std::size_t k = at; k < expected.next; ++k) lfs += file[k] == '\n';
            at = expected.next;
            // The line of the file the line lies in: ended by its LF, or a piece or last line.
            std::size_t in_line = file[at - 1] == '\n' ? lfs : lfs + 1;
            FUZZ_CHECK(input_place() == input + ", line " + std::to_string(in_line));
            print_line(to_channel(2), line);
            written += line + "\r\n";
            FUZZ_CHECK(file_position(1) == static_cast<std::int64_t>(at));
            bool end = end_of_file(1);
            FUZZ_CHECK(end == model_end(file, at));
            if (end) break;
        }
        close_all();
    } catch (const program_stop& stop) {
        FUZZ_CHECK(stop.number == 62);
        FUZZ_CHECK(model_read(file, at).stops);
    }
    FUZZ_CHECK(get_file(output) == written);
    return 0;
}
