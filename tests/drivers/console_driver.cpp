// Runs console operations named on the command line, in order, so that tests can drive the
// console as the programs do. Each operation is a word, some followed by one argument:
//   print TEXT       print_text to the screen        line TEXT   print_line to the screen
//   char N           print_char to the screen        answer      input_answer
//   edit N           edit_line(N)                    error N     runtime_error(N)
//   fileanswer       input_file_answer
//   open N PATH      open_output on channel N        put N TEXT  print_text to channel N
//   pidfile PATH     writes the process id there     end         end_program(0)
// TEXT and PATH may hold \xNN, \r, \n and \\ for bytes that a command line cannot carry well. Every
// answer and edited line is reported on standard error as "answer HEX\n" or "line HEX\n", HEX
// being two hex digits per byte, so that tests can see the exact bytes apart from the screen.
// After the last operation the program ends with end_program(0). Started with no arguments, the
// program takes its words from the file "driver_ops" in the current folder, one per line.
#include "channels.hpp"
#include "channels_internal.hpp"
#include "console.hpp"
#include "runtime_error.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string unescape(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p != '\\' || p[1] == 0) {
            out += *p;
        } else if (p[1] == 'x' && p[2] && p[3] && hex_digit(p[2]) >= 0 && hex_digit(p[3]) >= 0) {
            out += static_cast<char>(hex_digit(p[2]) * 16 + hex_digit(p[3]));
            p += 3;
        } else {
            ++p;
            out += *p == 'r' ? '\r' : *p == 'n' ? '\n' : *p;
        }
    }
    return out;
}

void report(const char* kind, const std::string& bytes) {
    std::string text = kind;
    text += ' ';
    for (unsigned char b : bytes) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", b);
        text += hex;
    }
    text += '\n';
    if (write(2, text.data(), text.size()) < 0) std::_Exit(125);
}

} // namespace

int main(int argc, char** argv) {
    start_program("console_driver");
    std::vector<std::string> words(argv + 1, argv + argc);
    if (argc == 1) {
        std::ifstream ops("driver_ops");
        for (std::string word; std::getline(ops, word);) words.push_back(word);
    }
    int count = static_cast<int>(words.size());
    for (int i = 0; i < count; ++i) {
        std::string op = words[i];
        const char* arg = i + 1 < count ? words[i + 1].c_str() : "";
        const char* arg2 = i + 2 < count ? words[i + 2].c_str() : "";
        if (op == "print") {
            print_text(screen, unescape(arg));
            ++i;
        } else if (op == "line") {
            print_line(screen, unescape(arg));
            ++i;
        } else if (op == "char") {
            print_char(screen, std::atoi(arg));
            ++i;
        } else if (op == "answer") {
            report("answer", input_answer());
        } else if (op == "fileanswer") {
            report("answer", input_file_answer());
        } else if (op == "edit") {
            report("line", edit_line(std::atoi(arg), false));
            ++i;
        } else if (op == "error") {
            runtime_error(std::atoi(arg));
        } else if (op == "open") {
            open_output(std::atoi(arg), unescape(arg2));
            i += 2;
        } else if (op == "put") {
            print_text(to_channel(std::atoi(arg)), unescape(arg2));
            i += 2;
        } else if (op == "pidfile") {
            FILE* file = std::fopen(arg, "w");
            if (file) {
                std::fprintf(file, "%d\n", static_cast<int>(getpid()));
                std::fclose(file);
            }
            ++i;
        } else if (op == "end") {
            end_program(0);
        } else {
            std::fprintf(stderr, "console_driver: unknown operation %s\n", op.c_str());
            return 2;
        }
    }
    end_program(0);
}
