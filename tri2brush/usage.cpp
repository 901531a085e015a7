#include "usage.hpp"

// ASCII only, with LF line ends, as the help of any Unix tool, in 80 columns.
const char usage_text[] =
    R"(Usage: tri2brush [--] [ANSWER]...
       tri2brush --help | --version
Converts a RAW triangle list into a MAP level file of brushes.

It asks three questions, then converts (room.raw gives room.map):
   Input RAW file:       the RAW file; room finds room.raw
  Make even?             y: every coordinate rounded to an even whole number
  Keep decimal points?   asked after no; y: the coordinates kept as read,
                         no: rounded to whole numbers
Each ANSWER answers the next question, in order; the questions left are
answered from standard input, a line each, or typed at the terminal. A comma
ends an answer too: room,y answers the first two questions.

Examples:
  tri2brush room n n                 room.raw to room.map, rounded
  printf 'room\ny\n' | tri2brush     the same from a pipe, made even

Options:
  --help       show this help and end
  --version    show the version and end
  --           the arguments after it are answers, also those beginning with -

The keys, the formats and the exit statuses: man tri2brush
)";
