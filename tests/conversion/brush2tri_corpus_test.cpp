// brush2tri on real level editors' MAP files, checked against a reading of each file's nesting
// made here, independently of the program: every plane line of every brush must come out as one
// RAW line holding its three points, in order. The RAW file then goes back through tri2brush
// (decimal points kept) and each brush's points must return as the same numbers.
#include "brush2tri_run.hpp"
#include "number_text.hpp"
#include "warning_lines.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct brush {
    std::string name;                             // the name line the RAW file should give it
    std::vector<std::vector<std::string>> planes; // the nine numbers of each plane line
};

struct file_reading {
    std::vector<brush> brushes; // in file order, with or without plane lines
    int patches = 0;
    int brush_defs = 0;
    int plane_lines = 0;
};

// Physical lines: each ends at LF, and one CR before it is no part of it. Bytes after the last
// LF (the final NUL that tri2brush writes) are no line.
std::vector<std::string> physical_lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string strip_blanks(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> result;
    std::size_t k = 0;
    while ((k = text.find_first_not_of(" \t", k)) != std::string::npos) {
        std::size_t end = text.find_first_of(" \t", k);
        if (end == std::string::npos) end = text.size();
        result.push_back(text.substr(k, end - k));
        k = end;
    }
    return result;
}

// The three points of a plane line, written as editors write them: "(", three numbers, ")",
// three times, words separated by blanks.
std::vector<std::string> plane_points(const std::string& line) {
    std::vector<std::string> w = words(line), points;
    for (int group = 0; group < 3; ++group) {
        std::size_t at = static_cast<std::size_t>(group) * 5;
        EXPECT_TRUE(w.size() > at + 5 && w[at] == "(" && w[at + 4] == ")")
            << "a plane line not in the usual layout: " << line;
        if (w.size() <= at + 5) return points;
        for (std::size_t k = at + 1; k < at + 4; ++k) points.push_back(w[k]);
    }
    return points;
}

// Reads the nesting: entities at the top, brushes in entities; a brush holds plane lines, or a
// brushDef block of plane lines, or a patchDef2 block of control points.
file_reading read_nesting(const std::string& bytes, const std::string& file) {
    enum block { entity, plain_brush, brush_def_brush, patch_brush, brush_def, patch };
    std::vector<block> open;
    file_reading reading;
    std::vector<std::string> lines = physical_lines(bytes);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        std::string line = strip_blanks(lines[n]);
        std::string where = file + " line " + std::to_string(n + 1);
        // The program passes over a line that begins with a tab: such a brace or plane line
        // would be lost to it. These files indent nothing.
        if (!line.empty() && std::string("({}").find(line[0]) != std::string::npos) {
            EXPECT_NE(lines[n].find_first_not_of(' '), lines[n].find('\t')) << where;
        }
        if (line.find("BRUSH NAME") != std::string::npos)
            ADD_FAILURE() << "a brush-name comment would name a brush: " << where;
        if (line == "{") {
            if (open.empty()) {
                open.push_back(entity);
            } else if (open.back() == entity) {
                open.push_back(plain_brush);
                reading.brushes.push_back({});
                // A brush opens only where the line after its "{" begins with "(" or "/"; a
                // brushDef or patchDef2 word there makes the "{" an entity's to the program.
                std::string next = n + 1 < lines.size() ? strip_blanks(lines[n + 1]) : "";
                if (next == "brushDef") {
                    open.back() = brush_def_brush;
                } else if (next == "patchDef2") {
                    open.back() = patch_brush;
                } else {
                    EXPECT_TRUE(next.starts_with("(") || next.starts_with("/")) << where;
                }
            } else if (open.back() == brush_def_brush) {
                open.push_back(brush_def);
                ++reading.brush_defs;
            } else if (open.back() == patch_brush) {
                open.push_back(patch);
                ++reading.patches;
                // The line after the patch block's "{" is its shader name: it opens no brush, so
                // the "(" lines of the patch are passed over and the patch gives no RAW line.
                std::string next = n + 1 < lines.size() ? strip_blanks(lines[n + 1]) : "";
                EXPECT_FALSE(next.starts_with("(") || next.starts_with("/")) << where;
            } else {
                ADD_FAILURE() << "a block too deep: " << where;
            }
        } else if (line == "}") {
            EXPECT_FALSE(open.empty()) << where;
            if (!open.empty()) open.pop_back();
        } else if (line.starts_with("// Brush name -- '") && !open.empty() &&
                   open.back() == plain_brush) {
            // tri2brush's own name comment, in the files it writes.
            reading.brushes.back().name = line.substr(18, line.size() - 22);
        } else if (line.starts_with("(")) {
            EXPECT_FALSE(open.empty()) << where;
            if (open.empty() || open.back() == patch) continue;
            // A "(" line directly in an entity or around a brushDef block would be passed over.
            EXPECT_TRUE(open.back() == plain_brush || open.back() == brush_def) << where;
            reading.brushes.back().planes.push_back(plane_points(lines[n]));
            ++reading.plane_lines;
        }
    }
    EXPECT_TRUE(open.empty()) << file << " ends inside a block";
    return reading;
}

// A line longer than 261 bytes reaches the program in pieces of 261 bytes, each piece a line of
// its own. A piece after the first is passed over only when it begins, after its spaces, with
// none of the characters that mean something; these files never cut a line there.
void check_long_lines(const std::string& bytes, const std::string& file) {
    std::vector<std::string> lines = physical_lines(bytes);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        for (std::size_t at = 261; at < lines[n].size(); at += 261) {
            std::string piece = lines[n].substr(at, 261);
            std::size_t first = piece.find_first_not_of(' ');
            if (first != std::string::npos) {
                EXPECT_EQ(std::string("({}/").find(piece[first]), std::string::npos)
                    << file << " line " << n + 1 << " is cut before a meaningful character";
            }
        }
    }
}

// The RAW file the program must write: a counter name for every brush with plane lines, then
// its points joined by single spaces.
std::string expected_raw(const file_reading& reading) {
    std::string raw;
    int count = 0;
    for (const brush& b : reading.brushes) {
        if (b.planes.empty()) continue;
        raw += "Brush" + std::to_string(count++) + "\r\n";
        for (const auto& points : b.planes) {
            for (std::size_t k = 0; k < points.size(); ++k) raw += (k ? " " : "") + points[k];
            raw += "\r\n";
        }
    }
    return raw;
}

// The value rounded to 15 significant digits.
double rounded(double v) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.14e", v);
    return std::strtod(digits, nullptr);
}

// A number that went through tri2brush must come back as the original rounded to 15
// significant digits. tri2brush writes it with real_text, whose digits come from a quotient
// rounded to 53 bits, about 16 digits: where the original's digits from the 16th on lie close
// to halfway, ...4 to ...6, its 15th digit may be rounded the other way. Such a number is
// counted and must then come back as the original's other 15-digit neighbour, written exactly
// as real_text writes the original's value.
bool comes_back(const std::string& returned, const std::string& original, int& near_halfway) {
    double back = std::strtod(returned.c_str(), nullptr);
    double value = std::strtod(original.c_str(), nullptr);
    if (rounded(back) == rounded(value)) return true;
    char digits[64]; // d.dddddddddddddddddddde+x
    std::snprintf(digits, sizeof digits, "%.20e", std::fabs(value));
    int beyond = (digits[16] - '0') * 10 + (digits[17] - '0');
    if (beyond < 40 || beyond > 60) return false;
    int exponent = std::atoi(std::strchr(digits, 'e') + 1);
    double lower =
        std::strtod((std::string(digits, 16) + "e" + std::to_string(exponent)).c_str(), nullptr);
    double upper = lower + std::pow(10.0, exponent - 14);
    double other = std::signbit(value) ? -rounded(back) : rounded(back);
    if (other != rounded(lower) && other != rounded(upper)) return false;
    if (returned != real_text(text_value(original))) return false;
    ++near_halfway;
    return true;
}

// The line of the "{" of the first brush whose next line is "patchDef2".
int first_patch(const std::string& bytes) {
    std::vector<std::string> lines = physical_lines(bytes);
    for (std::size_t n = 0; n + 1 < lines.size(); ++n)
        if (strip_blanks(lines[n]) == "{" && strip_blanks(lines[n + 1]) == "patchDef2")
            return static_cast<int>(n + 1);
    return 0;
}

std::vector<std::string> corpus_maps() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(corpus_dir) + "/map"))
        if (entry.path().extension() == ".map") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class corpus_map : public testing::TestWithParam<std::string> {};

TEST_P(corpus_map, every_plane_line_becomes_one_raw_line_and_comes_back) {
    std::string file = GetParam();
    std::string original = read_file(std::string(corpus_dir) + "/map/" + file);
    ASSERT_EQ(original.back(), '\n') << "a last line without LF would stop the program";
    check_long_lines(original, file);
    file_reading reading = read_nesting(original, file);
    ASSERT_GT(reading.plane_lines, 0);
    std::printf("%s: %zu brushes, %d brushDef, %d patchDef2, %d plane lines\n", file.c_str(),
                reading.brushes.size(), reading.brush_defs, reading.patches, reading.plane_lines);

    temp_dir dir;
    write_file(dir.file("LEVEL.MAP"), original);
    run_result run = run_program(brush2tri_program, {dir.path, "LEVEL\n"});
    EXPECT_EQ(run.screen, converting_screen);
    // Every patch is a block that gives no plane line, and the program says how many it skipped;
    // the long texture lines of Valve 220 files are read in pieces that change nothing.
    EXPECT_EQ(run.errors, reading.patches > 0
                              ? skipped_blocks_warning(reading.patches, first_patch(original))
                              : "");
    ASSERT_EQ(run.exit_status, 0);
    std::string raw = read_file(dir.file("LEVEL.RAW"));
    ASSERT_EQ(raw, expected_raw(reading));

    // Back through tri2brush, which writes LEVEL.MAP anew: one brush per name line, named by it.
    std::filesystem::remove(dir.file("LEVEL.MAP"));
    run = run_program(tri2brush_program, {dir.path, "LEVEL.RAW\nN\nY\n"});
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    file_reading back = read_nesting(read_file(dir.file("LEVEL.MAP")), file + " back");
    std::vector<brush> sent, returned;
    for (const brush& b : reading.brushes)
        if (!b.planes.empty()) sent.push_back(b);
    for (const brush& b : back.brushes)
        if (!b.planes.empty()) returned.push_back(b);
    ASSERT_EQ(returned.size(), sent.size());
    int near_halfway = 0;
    for (std::size_t b = 0; b < sent.size(); ++b) {
        EXPECT_EQ(returned[b].name, "Brush" + std::to_string(b));
        ASSERT_EQ(returned[b].planes.size(), sent[b].planes.size()) << "brush " << b;
        for (std::size_t p = 0; p < sent[b].planes.size(); ++p)
            for (std::size_t k = 0; k < 9; ++k)
                ASSERT_TRUE(
                    comes_back(returned[b].planes[p][k], sent[b].planes[p][k], near_halfway))
                    << "brush " << b << " plane " << p << ": " << returned[b].planes[p][k]
                    << " for " << sent[b].planes[p][k];
    }
    std::printf("%d numbers near halfway at the 16th digit came back rounded the other way\n",
                near_halfway);
}

std::string test_name(const testing::TestParamInfo<std::string>& info) {
    std::string name = info.param.substr(0, info.param.size() - 4);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(files, corpus_map, testing::ValuesIn(corpus_maps()), test_name);

} // namespace
