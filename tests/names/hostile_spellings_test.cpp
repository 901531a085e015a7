// A property of every lookup: for random names from a hostile alphabet (control bytes and their
// pictures, Latin-1 bytes, accented letters, spaces at the ends, dots) in a folder of such
// names, the file read and the file written are each spelled as given or differ from it only in
// letters that upper_case pairs, never in anything else. Checked on thousands of names with the
// runtime's own lookup, as both programs call it, and on fewer with the two programs themselves.
// The oracle is the alphabet below: which characters a name may hold on disk, the code page 437
// byte each stands for, and the pairs of letters.
#include "conversion_files.hpp"
#include "name_lookup.hpp"
#include "program_run.hpp"
#include "test_files.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A character of the alphabet: its bytes on disk, and the code page 437 byte it spells; -1 for
// bytes that spell nothing (raw control bytes, Latin-1 bytes that are not UTF-8).
struct symbol {
    std::string disk;
    int byte;
};

const std::vector<symbol> alphabet = {
    {"a", 'a'},       {"A", 'A'},       {"b", 'b'},       {"B", 'B'},       {"e", 'e'},
    {"E", 'E'},       {" ", ' '},       {".", '.'},       {"1", '1'},       {"-", '-'},
    {"\u00E9", 0x82}, {"\u00C9", 0x90}, {"\u00E4", 0x84}, {"\u00C4", 0x8E}, {"\u00E7", 0x87},
    {"\u00C7", 0x80}, {"\u00F1", 0xA4}, {"\u00D1", 0xA5}, {"\u00E0", 0x85}, {"\u00DF", 0xE1},
    {"\u0398", 0xE9}, {"\u263A", 0x01}, {"\u2022", 0x07}, {"\u2302", 0x7F}, {"\u25D8", 0x08},
    {"\u2190", 0x1B}, {"\x01", -1},     {"\x07", -1},     {"\x7F", -1},     {"\x1B", -1},
    {"\xE9", -1},     {"\xC9", -1},
};

// The letters upper_case pairs, as code page 437 bytes: small, capital.
const std::vector<std::pair<int, int>> letter_pairs = {
    {'a', 'A'}, {'b', 'B'},   {'e', 'E'},   {'p', 'P'},   {'m', 'M'},   {'r', 'R'},
    {'w', 'W'}, {0x82, 0x90}, {0x84, 0x8E}, {0x87, 0x80}, {0xA4, 0xA5},
};

int capital_of(int byte) {
    for (const auto& [small, capital] : letter_pairs)
        if (byte == small) return capital;
    return byte;
}

// The code page 437 spelling of a name on disk, by the alphabet and the letters of the
// extensions; nothing when a byte of it is no character of the alphabet.
std::optional<std::string> spelling_of(std::string_view disk) {
    std::string spelled;
    while (!disk.empty()) {
        const symbol* found = nullptr;
        for (const symbol& s : alphabet)
            if (disk.starts_with(s.disk) && (!found || s.disk.size() > found->disk.size()))
                found = &s;
        int byte = -1;
        std::size_t length = 1;
        if (found) {
            byte = found->byte;
            length = found->disk.size();
        } else if (std::string("prwmPRWM").find(disk[0]) != std::string::npos) {
            byte = static_cast<unsigned char>(disk[0]);
        }
        if (byte < 0) return std::nullopt;
        spelled += static_cast<char>(byte);
        disk.remove_prefix(length);
    }
    return spelled;
}

// The disk name of a code page 437 name made of the alphabet's spelled characters.
std::string disk_of(std::string_view spelled) {
    std::string disk;
    for (unsigned char b : spelled) {
        const symbol* found = nullptr;
        for (const symbol& s : alphabet)
            if (s.byte == b) found = &s;
        disk += found ? found->disk : std::string(1, static_cast<char>(b));
    }
    return disk;
}

// True when the two code page 437 names differ in nothing but letters of a pair.
bool same_but_for_letter_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (capital_of(static_cast<unsigned char>(a[i])) !=
            capital_of(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string trimmed(std::string_view text) {
    std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::string();
    return std::string(text.substr(start, text.find_last_not_of(' ') - start + 1));
}

// The names a lookup of given may read, as the rules have them: the name as given, with its
// extension or without, before or after its spaces are trimmed.
std::vector<std::string> names_meant(const std::string& given, const std::string& extension) {
    return {given, given + extension, trimmed(given), trimmed(given) + extension};
}

// The output's name for an input name: up to its first dot after the first character, then the
// letters; without such a dot, the name, a dot and the letters.
std::string output_meant(const std::string& input, const std::string& letters) {
    std::size_t dot = input.find('.', 1);
    return dot == std::string::npos ? input + "." + letters : input.substr(0, dot + 1) + letters;
}

// The program a property runs for: its input's extension and its output's letters.
struct program_names {
    const char* program;
    std::string extension;
    std::string letters;
};
const program_names programs[] = {{tri2brush_program, ".RAW", "MAP"},
                                  {brush2tri_program, ".MAP", "RAW"}};

// A random name: characters of the alphabet, a space at an end now and then, an extension
// in some case or none. With spelled_only, only characters that spell a byte.
std::string random_disk_name(std::mt19937& random, bool spelled_only) {
    std::string name;
    int length = 1 + static_cast<int>(random() % 6);
    for (int k = 0; k < length; ++k) {
        const symbol& s = alphabet[random() % alphabet.size()];
        if (spelled_only && s.byte < 0) {
            --k;
            continue;
        }
        name += s.disk;
    }
    if (random() % 6 == 0) name = " " + name;
    if (random() % 6 == 0) name += " ";
    const char* extensions[] = {"", ".raw", ".RAW", ".Raw", ".map", ".MAP", ".rAw"};
    return name + extensions[random() % std::size(extensions)];
}

// The name on disk with its raw control bytes made their pictures: what a name of raw bytes
// looks like on the screen, and so what a user may type for it.
std::string as_pictures(std::string_view disk) {
    std::string out;
    for (char c : disk) {
        const char* picture = c == '\x01'   ? "\u263A"
                              : c == '\x07' ? "\u2022"
                              : c == '\x7F' ? "\u2302"
                              : c == '\x1B' ? "\u2190"
                                            : nullptr;
        out += picture ? std::string(picture) : std::string(1, c);
    }
    return out;
}

// A name someone would give for an entry: the entry itself, its letters' case changed, its
// extension left off, a space added or taken, the pictures of an entry of raw control bytes,
// or another random name.
std::string random_answer(std::mt19937& random, const std::vector<std::string>& spelled,
                          const std::vector<std::string>& unspelled) {
    if (random() % 5 == 0) {
        std::optional<std::string> s = spelling_of(random_disk_name(random, true));
        return s ? *s : std::string("a");
    }
    std::string answer = spelled[random() % spelled.size()];
    if (random() % 3 == 0 && !unspelled.empty()) {
        std::optional<std::string> s =
            spelling_of(as_pictures(unspelled[random() % unspelled.size()]));
        if (s) answer = *s;
    }
    for (char& c : answer) {
        if (random() % 3 != 0) continue;
        auto b = static_cast<unsigned char>(c);
        for (const auto& [small, capital] : letter_pairs) {
            if (b == small)
                c = static_cast<char>(capital);
            else if (b == capital)
                c = static_cast<char>(small);
        }
    }
    std::size_t dot = answer.rfind('.');
    if (random() % 4 == 0 && dot != std::string::npos && dot > 0) answer.resize(dot);
    if (random() % 8 == 0) answer += " ";
    if (random() % 8 == 0 && !answer.empty() && answer.back() == ' ') answer.pop_back();
    return trimmed(answer).empty() ? std::string("a") : answer;
}

// A folder of count entries with random names, each file holding its own tag.
struct hostile_folder {
    temp_dir dir;
    std::map<std::string, std::string> tags; // disk name -> tag
    std::vector<std::string> spelled;        // the spellings of the names that have one
    std::vector<std::string> unspelled;      // the names that have none
};

void make_hostile_folder(hostile_folder& folder, std::mt19937& random, int count,
                         const program_names& p) {
    for (int k = 0; k < count; ++k) {
        std::string name = random_disk_name(random, false);
        if (folder.tags.count(name) || name == "." || name == "..") continue;
        std::string tag = "F" + std::to_string(k);
        bool raw = p.program == std::string(tri2brush_program);
        write_file(folder.dir.file(name),
                   raw ? tag + "\r\n1 2 3 4 5 6 7 8 9\r\n"
                       : "{\r\n\"classname\" \"worldspawn\"\r\n// BRUSH NAME '" + tag +
                             "'\r\n{\r\n( 1 2 3 ) ( 4 5 6 ) ( 7 8 9 ) t 0 0 0 1 1\r\n}\r\n}\r\n");
        folder.tags[name] = tag;
        if (std::optional<std::string> s = spelling_of(name))
            folder.spelled.push_back(*s);
        else
            folder.unspelled.push_back(name);
    }
}

// The check of one lookup: what was read is the name given up to letters' case, and so is what
// is written, beside it. Empty when it holds.
std::string judge(const std::string& given, const std::string& read_disk,
                  const std::string& written_disk, const program_names& p) {
    std::optional<std::string> read = spelling_of(read_disk);
    if (!read) return "read " + visible_bytes(read_disk) + ", which spells no name";
    bool meant = false;
    for (const std::string& name : names_meant(given, p.extension))
        meant |= same_but_for_letter_case(*read, name);
    if (!meant) return "read " + visible_bytes(read_disk) + " for " + visible_bytes(given);
    std::optional<std::string> written = spelling_of(written_disk);
    if (!written) return "wrote " + visible_bytes(written_disk) + ", which spells no name";
    if (!same_but_for_letter_case(*written, output_meant(*read, p.letters)))
        return "wrote " + visible_bytes(written_disk) + " beside " + visible_bytes(read_disk);
    return std::string();
}

// Standard output and error go to /dev/null while the lookups show their refusals.
struct quiet_output {
    int saved_out = dup(1), saved_errors = dup(2);
    quiet_output() {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        close(null);
    }
    ~quiet_output() {
        dup2(saved_out, 1);
        dup2(saved_errors, 2);
        close(saved_out);
        close(saved_errors);
    }
};

TEST(hostile_spellings, thousands_of_lookups_read_and_write_only_the_names_given) {
    for (const program_names& p : programs) {
        SCOPED_TRACE(p.letters);
        std::mt19937 random(20261);
        hostile_folder folder;
        make_hostile_folder(folder, random, 800, p);
        ASSERT_GT(folder.spelled.size(), 100u);
        ASSERT_EQ(chdir(folder.dir.path.c_str()), 0);
        std::vector<std::string> failures;
        int found = 0;
        {
            quiet_output quiet;
            for (int k = 0; k < 4000; ++k) {
                std::string given = random_answer(random, folder.spelled, folder.unspelled);
                conversion_file input = find_input_file(given, p.extension);
                // A name spelled exactly as given is always found.
                if (input.refused) {
                    if (folder.tags.count(disk_of(given)))
                        failures.push_back("refused " + visible_bytes(given));
                    continue;
                }
                ++found;
                std::string output = output_path_beside(input.path, p.letters);
                std::string why = judge(given, input.path, output, p);
                if (!why.empty()) failures.push_back(why);
            }
        }
        ASSERT_EQ(chdir(fs::temp_directory_path().c_str()), 0);
        EXPECT_GT(found, 1000) << "too few names found to tell anything";
        EXPECT_EQ(failures.size(), 0u) << failures.front();
    }
}

// The programs themselves, on the names as UTF-8 arguments, some with bytes that spell nothing:
// those are refused before anything is opened, and every other run reads and writes only names
// given, and leaves every other file as it was.
TEST(hostile_spellings, the_programs_read_and_write_only_the_names_given) {
    for (const program_names& p : programs) {
        SCOPED_TRACE(p.letters);
        bool raw = p.program == std::string(tri2brush_program);
        std::mt19937 random(4517);
        hostile_folder folder;
        make_hostile_folder(folder, random, 150, p);
        for (int k = 0; k < 120; ++k) {
            // Mostly names that spell something; now and then one with a raw byte.
            bool hostile = random() % 5 == 0;
            std::string given =
                hostile ? random_disk_name(random, false)
                        : disk_of(random_answer(random, folder.spelled, folder.unspelled));
            // What earlier runs wrote is made stale, so that writing it again shows.
            for (const auto& [name, tag] : folder.tags)
                if (tag == "written") write_file(folder.dir.file(name), "stale\r\n");
            std::map<std::string, std::string> before;
            for (const auto& e : fs::directory_iterator(folder.dir.path))
                before[e.path().filename().string()] = read_file(e.path().string());
            run_options options{folder.dir.path, ""};
            options.arguments = {"--", given};
            if (raw) options.arguments.insert(options.arguments.end(), {"n", "n"});
            run_result run = run_program(p.program, options);
            std::map<std::string, std::string> after;
            for (const auto& e : fs::directory_iterator(folder.dir.path))
                after[e.path().filename().string()] = read_file(e.path().string());
            SCOPED_TRACE(visible_bytes(given) + ": " + run.errors);
            std::optional<std::string> spelled = spelling_of(given);
            // Bytes that spell nothing, or an empty name, are refused before anything is opened.
            if (!spelled || trimmed(*spelled).empty()) {
                EXPECT_EQ(run.exit_status, 2);
                EXPECT_EQ(after, before);
                continue;
            }
            ASSERT_TRUE(run.exit_status == 0 || run.exit_status == 1);
            if (run.exit_status == 1) {
                EXPECT_EQ(after, before);
                continue;
            }
            // The one entry changed or made, and the input its bytes name.
            std::vector<std::string> changed;
            for (const auto& [name, bytes] : after)
                if (!before.count(name) || before[name] != bytes) changed.push_back(name);
            ASSERT_EQ(changed.size(), 1u) << run.screen;
            const std::string& written = changed[0];
            std::string read;
            for (const auto& [name, tag] : folder.tags)
                if (after[written].find("'" + tag + "'") != std::string::npos ||
                    after[written].starts_with(tag + "\r\n"))
                    read = name;
            ASSERT_FALSE(read.empty()) << visible_bytes(after[written]);
            EXPECT_EQ(judge(*spelled, read, written, p), "");
            // Written files stay for the runs after (reading one is refused: its output would be
            // itself), no longer holding what they held.
            folder.tags[written] = "written";
        }
    }
}

} // namespace
