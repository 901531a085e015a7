#include "stop_cause.hpp"

#include "channels.hpp"
#include "console.hpp"
#include "cp437.hpp"
#include "strings.hpp"

#include <string>

namespace {

std::string given_cause;
bool cause_given = false;

// The words for a stop that was given none. A number too large is met while a line of the
// input is interpreted, so the file and the line are named.
std::string general_cause(int number) {
    switch (number) {
    case 2: {
        std::string place = input_place();
        return place.empty() ? "a number too large for a real"
                             : place + ": a number too large for a real";
    }
    case 8: return "no memory left for texts";
    case 14: return "a text longer than " + std::to_string(string_limit) + " bytes";
    case 21: return "a channel number outside 0 to 99";
    case 22: return "a channel opened twice";
    case 24: return "a channel used that is not open";
    case 62: return "read past the end of a file";
    case -12: return "no free file channel";
    case -13: return "a file could not be read or written";
    case -24: return "a file could not be opened or created";
    case -28: return "the disk is full or the file size limit is reached";
    }
    return "stopped with error " + std::to_string(number);
}

} // namespace

// In a file of its own, so that this stop reaches runtime_error(int) through the linker like
// every other stop (the fuzz targets take that one over).
void runtime_error(int number, std::string_view cause) {
    given_cause = cause;
    cause_given = true;
    runtime_error(number);
}

std::string stop_cause(int number) {
    std::string cause = cause_given ? given_cause : general_cause(number);
    cause_given = false;
    given_cause.clear();
    return cp437_line_utf8(cause);
}
