// Real RAW files from exporters and modellers, converted by the whole program.
#include "program_run.hpp"
#include "test_files.hpp"
#include "warning_lines.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

struct corpus_case {
    const char* file;
    const char* answers; // to the two option questions
    int name_lines;
    std::string first_plane, last_plane; // without the texture text
    std::string errors;                  // the warnings after the conversion
};

void PrintTo(const corpus_case& c, std::ostream* out) {
    *out << c.file;
}

const corpus_case corpus_cases[] = {
    // Fixed-width columns: the runs of spaces make empty fields, so numbers move along, and
    // the program says so; the shifted corners are often flat or the same twice, and the
    // brushes they make are not closed.
    // clang-format off
    {"povlab_DIAMANT.RAW", "n\nn\n", 4, "( 0 0 0 ) ( 0 0 0 ) ( 20 0 0 )", "( -11 0 0 ) ( 0 0 0 ) ( 0 0 0 )", double_spaces_warning(80, 2, "povlab_DIAMANT.RAW") + flat_warning(52, 2, "povlab_DIAMANT.RAW") + repeated_warning(33, 3, "povlab_DIAMANT.RAW") + not_closed_warning(4, 1, "DIAMANT", "povlab_DIAMANT.RAW")},
    {"povlab_KNIGHT.RAW", "n\ny\n", 1, "( -3.52 -4.19 -5.08 ) ( 0 -3.91 -6.21 ) ( -5.08 0 0 )", "( 1.05 0 4.98 ) ( -4.16 0 0 ) ( 1.59 0 6.22 )", double_spaces_warning(258, 2, "povlab_KNIGHT.RAW") + flat_warning(5, 207, "povlab_KNIGHT.RAW") + repeated_warning(6, 225, "povlab_KNIGHT.RAW") + not_closed_warning(1, 1, "WHITE_KNIGHT", "povlab_KNIGHT.RAW")},
    // The assimp test models: two end without a line end after their last triangle, which is
    // converted all the same, and the MAP file is complete. Their groups are a few triangles,
    // no solids. The first holds a colour before each triangle's nine coordinates, read as its
    // first corner.
    {"assimp_withcolor.raw", "n\ny\n", 4, "( 0.5 0.5 0.5 ) ( 0 0 0 ) ( 0 1 0 )", "( 0 0 1 ) ( 0 3 3 ) ( 0 4 3 )", too_many_numbers_warning(4, 2, "assimp_withcolor.raw") + flat_warning(1, 7, "assimp_withcolor.raw") + few_planes_warning(2, 1, "Hans_Peter", "assimp_withcolor.raw")},
    {"assimp_withtexture.raw", "n\nn\n", 5, "( 0 0 0 ) ( 0 1 0 ) ( 1 0 0 )", "( 0 3 3 ) ( 0 4 3 ) ( 1 3 3 )", repeated_warning(1, 4, "assimp_withtexture.raw") + few_planes_warning(3, 1, "", "assimp_withtexture.raw")},
    // A trailing space on every line, removed before the fields are taken. No name line: all
    // its triangles are one brush of the empty name; the model has openings.
    {"assimp_wuson_blender-style.raw", "n\ny\n", 0, "( 0.163313 0.540615 -0.268688 ) ( 0 0.498178 -0.2783 ) ( 0.144773 0.521976 -0.369613 )", "( -0.348472 1.076251 -1.131245 ) ( -0.363313 1.076717 -1.128177 ) " "( -0.338613 1.069065 -1.146774 )", not_closed_warning(1, 1, "", "assimp_wuson_blender-style.raw")},
    // clang-format on
};

// The lines of a file as read: up to each LF, without one CR before it, trimmed of spaces; the
// bytes after the last LF, less a final Ctrl+Z, are a last line when any are left.
std::vector<std::string> trimmed_lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string rest = bytes.substr(bytes.rfind('\n') + 1);
    if (!rest.empty() && rest.back() == '\x1A') rest.pop_back();
    std::string whole = bytes.substr(0, bytes.rfind('\n') + 1) + (rest.empty() ? "" : rest + "\n");
    std::size_t start = 0;
    for (std::size_t lf; (lf = whole.find('\n', start)) != std::string::npos; start = lf + 1) {
        std::string line = whole.substr(start, lf - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t first = line.find_first_not_of(' ');
        line = first == std::string::npos
                   ? ""
                   : line.substr(first, line.find_last_not_of(' ') - first + 1);
        lines.push_back(line);
    }
    return lines;
}

bool begins_with(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

class corpus : public testing::TestWithParam<corpus_case> {};

TEST_P(corpus, converts_without_error) {
    const corpus_case& c = GetParam();
    temp_dir dir;
    fs::copy_file(std::string(corpus_dir) + "/raw/" + c.file, dir.file(c.file));
    run_result result =
        run_program(tri2brush_program, {dir.path, std::string(c.file) + "\n" + c.answers});
    ASSERT_EQ(result.exit_status, 0) << result.errors;
    EXPECT_EQ(result.errors, c.errors);

    std::string map_name;
    for (const auto& entry : fs::directory_iterator(dir.path))
        if (entry.path().filename() != c.file) map_name = entry.path().filename().string();
    ASSERT_FALSE(map_name.empty());
    std::string map = read_file(dir.file(map_name));

    int triangles = 0;
    for (const std::string& line : trimmed_lines(read_file(dir.file(c.file))))
        if (!line.empty() && (std::isdigit(static_cast<unsigned char>(line[0])) || line[0] == '-'))
            ++triangles;
    int planes = 0, names = 0;
    std::string first, last;
    const std::string texture = " sky1 0 0 0 1.000000 1.000000";
    for (const std::string& line : trimmed_lines(map)) {
        if (begins_with(line, "// Brush name -- '")) ++names;
        if (!begins_with(line, "( ")) continue;
        ++planes;
        ASSERT_GT(line.size(), texture.size());
        EXPECT_EQ(line.substr(line.size() - texture.size()), texture);
        last = line.substr(0, line.size() - texture.size());
        if (planes == 1) first = last;
    }
    EXPECT_GT(triangles, 0);
    EXPECT_EQ(planes, triangles);
    // A brush of the empty name opens for the triangles before the first name line.
    EXPECT_EQ(names, c.name_lines == 0 ? 1 : c.name_lines);
    EXPECT_EQ(first, c.first_plane);
    EXPECT_EQ(last, c.last_plane);
    EXPECT_TRUE(
        begins_with(map, "{\r\n\"classname\" \"worldspawn\"\r\n\"wad\" \"textures.wad\"\r\n"));
    EXPECT_TRUE(map.ends_with("}\r\n}\r\n"));
}

INSTANTIATE_TEST_SUITE_P(tri2brush, corpus, testing::ValuesIn(corpus_cases), [](const auto& info) {
    std::string name = info.param.file;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

} // namespace
