#include "usage.hpp"

// ASCII only, with LF line ends, as the help of any Unix tool, in 80 columns.
const char usage_text[] =
    R"(Usage: brush2tri [--] [ANSWER]
       brush2tri --help | --version
Converts a MAP level file into a RAW triangle list: every brush with planes
becomes a named group, every plane one triangle of its three points.

It asks one question, then converts (level.map gives level.raw):
   Input MAP file:   the MAP file; level finds level.map
The ANSWER answers it; without one the answer is read from standard input or
typed at the terminal.

Examples:
  brush2tri level                   level.map to level.raw
  printf 'level\n' | brush2tri      the same from a pipe

Options:
  --help       show this help and end
  --version    show the version and end
  --           the argument after it is the answer, also one beginning with -

The keys, the formats and the exit statuses: man brush2tri
)";
