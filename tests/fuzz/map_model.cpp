#include "map_model.hpp"

#include "line_model.hpp"

std::optional<std::string> model_triangle(std::string_view line) {
    // 1. The third ")" among the characters but the last.
    std::size_t third = 0;
    int count = 0;
    for (std::size_t p = 0; p + 1 < line.size() && count < 3; ++p) {
        if (line[p] == ')') {
            ++count;
            third = p;
        }
    }
    if (count < 3) return std::nullopt;
    // 2. Up to the character after it, stripped.
    std::string cut = model_trim(line.substr(0, third + 2));
    // 3. Without parentheses.
    std::string bare;
    for (char c : cut)
        if (c != '(' && c != ')') bare += c;
    // 4. Stripped again.
    bare = model_trim(bare);
    // 5. A space after a space is not copied.
    std::string text;
    for (std::size_t i = 0; i < bare.size(); ++i)
        if (!(i > 0 && bare[i] == ' ' && bare[i - 1] == ' ')) text += bare[i];
    return text;
}
