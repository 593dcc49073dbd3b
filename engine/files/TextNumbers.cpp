/*
 * Parses numbers from text as atoi and atof would, but with no undefined overflow and without
 * using the locale's decimal separator. Both functions skip the same whitespace set and one
 * optional sign before reading digits.
 */
#include "engine/files/TextNumbers.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace VarnelEngine {

namespace {
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
}  // namespace

int ParseInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    // The running value is clamped to INT_MAX + 1, so the long long cannot overflow and
    // "-2147483648" still reaches INT_MIN exactly; "99999999999" ends as INT_MAX.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return static_cast<int>(value < INT_MIN ? INT_MIN : value);
}

float ParseFloat(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    // from_chars accepts no leading '+', so the sign is taken here and applied at the end.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // A second sign, as in "+-1", means there is no number.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        return 0.0f;
    }
    double value = 0.0;
    const char* begin = text.data() + i;
    auto result = std::from_chars(begin, text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves value untouched; atof gives huge values or zero.
        value = 0.0;
        std::string digits(begin, result.ptr);
        // An exponent followed by a minus sign, as in "1e-400", counts as underflow and gives 0;
        // any other out-of-range text, such as "1e400", gives infinity.
        bool tiny = digits.find_first_of("eE") != std::string::npos &&
                    digits.find('-', digits.find_first_of("eE")) != std::string::npos;
        value = tiny ? 0.0 : HUGE_VAL;
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    return static_cast<float>(negative ? -value : value);
}

}  // namespace VarnelEngine
