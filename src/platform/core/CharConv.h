#pragma once
// std::from_chars for numbers of every kind. The browser build's C++ library (Debian's
// emscripten) has it only for integers; there reals go through strtod with from_chars' own
// rules kept: no leading space or '+', no hexadecimal, the end of what was read reported.
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace platform {

template <typename Number>
std::from_chars_result FromChars(const char* first, const char* last, Number& value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    return std::from_chars(first, last, value);
#else
    if constexpr (std::is_integral_v<Number>) {
        return std::from_chars(first, last, value);
    } else {
        const char* digits = first != last && *first == '-' ? first + 1 : first;
        bool refused = first == last || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n' ||
                       *first == '\r' || *first == '\f' || *first == '\v' ||
                       (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'));
        if (refused) return {first, std::errc::invalid_argument};
        std::string copy(first, last);
        char* end = nullptr;
        errno = 0;
        long double parsed = std::strtold(copy.c_str(), &end);
        if (end == copy.c_str()) return {first, std::errc::invalid_argument};
        const char* stop = first + (end - copy.c_str());
        if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
        value = static_cast<Number>(parsed);
        return {stop, std::errc()};
    }
#endif
}

} // namespace platform
