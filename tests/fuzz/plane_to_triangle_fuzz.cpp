// plane_to_triangle on any line, against the plain step-by-step model; and what it gives never
// has a space at an end, two spaces together, or a parenthesis.
#include "fuzz_stop.hpp"
#include "map_model.hpp"
#include "plane_to_triangle.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view line = as_text(data, size);
    std::optional<std::string> triangle = plane_to_triangle(line);
    std::optional<std::string> expected = model_triangle(line);
    FUZZ_CHECK(triangle.has_value() == expected.has_value());
    if (!triangle) return 0;
    FUZZ_CHECK(*triangle == *expected);
    const std::string& text = *triangle;
    FUZZ_CHECK(text.empty() || (text.front() != ' ' && text.back() != ' '));
    FUZZ_CHECK(text.find("  ") == std::string::npos);
    FUZZ_CHECK(text.find_first_of("()") == std::string::npos);
    return 0;
}
