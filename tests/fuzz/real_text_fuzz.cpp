// real_text of any double given by eight bytes of input.
//
// Checked: 1 to 23 characters, in one of the two layouts; the whole text scans as one number;
// reading it back with text_value gives the value within one unit of its 15th significant
// digit (the largest doubles print above the largest double and read back as an overflow).
#include "fuzz_stop.hpp"
#include "number_prediction.hpp"
#include "number_text.hpp"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// "-"? digits ("." digits)? | "-"? "0." digits | "-"? digit "." digits "E" sign three digits,
// with no trailing zero after a point and at most 15 significant digits.
bool well_formed(const std::string& text) {
    std::size_t at = text[0] == '-' ? 1 : 0;
    std::size_t e = text.find('E');
    std::string body = text.substr(at, e == std::string::npos ? std::string::npos : e - at);
    if (body.empty() || !is_digit(body[0])) return false;
    std::size_t point = body.find('.');
    int significant = 0;
    bool leading = true;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (i == point) continue;
        if (!is_digit(body[i])) return false;
        if (body[i] != '0') leading = false;
        if (!leading) ++significant;
    }
    if (significant == 0 || significant > 15) return false;
    if (e == std::string::npos) {
        if (point == std::string::npos) return body.size() <= 12;
        if (point + 1 == body.size() || body.back() == '0') return false;
        return true;
    }
    // The exponent form: d.ddd or d.0, then E, a sign and three digits.
    if (point != 1 || body.size() < 3) return false;
    if (body.back() == '0' && body != std::string(1, body[0]) + ".0") return false;
    std::string exponent = text.substr(e + 1);
    return exponent.size() == 4 && (exponent[0] == '+' || exponent[0] == '-') &&
           is_digit(exponent[1]) && is_digit(exponent[2]) && is_digit(exponent[3]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) return 0;
    double v;
    std::memcpy(&v, data, 8);
    if (!std::isfinite(v)) return 0; // no conversion gives one
    std::string text = real_text(v);
    FUZZ_CHECK(!text.empty() && text.size() <= 23);
    if (v == 0) {
        FUZZ_CHECK(text == "0");
        return 0;
    }
    FUZZ_CHECK(well_formed(text));
    FUZZ_CHECK((text[0] == '-') == (v < 0));
    FUZZ_CHECK(numeric_length(text) == static_cast<int>(text.size()));

    if (predict_value(text) == value_outcome::overflows) {
        // Only a value that rounds to 15 digits above the largest double may read back so.
        FUZZ_CHECK(std::fabs(v) > 1.7976931348623e308);
        try {
            text_value(text);
            finding("an overflow that text_value did not stop at");
        } catch (const program_stop& stop) {
            FUZZ_CHECK(stop.number == 2);
        }
        return 0;
    }
    double back = text_value(text);
    // One unit of the 15th significant digit of v; the exponent comes from the C library.
    char exact[40];
    std::snprintf(exact, sizeof exact, "%.16e", std::fabs(v));
    int exponent = std::atoi(std::strchr(exact, 'e') + 1);
    double unit = std::pow(10.0, exponent - 14);
    double allowed = unit * 1.000001 + std::fabs(v) * DBL_EPSILON + 4.9406564584124654e-324;
    FUZZ_CHECK(std::fabs(back - v) <= allowed);
    return 0;
}
