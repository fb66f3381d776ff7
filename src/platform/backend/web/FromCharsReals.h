#pragma once
// Given to every file of the browser build (-include): the C++ library of Debian's emscripten
// has std::from_chars and std::to_chars only for integers. These add the real-number forms with
// from_chars' own rules: no leading space or '+', no "0x", the C locale, the end of what was read
// reported; and to_chars with a precision.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#if !defined(__cpp_lib_to_chars) || __cpp_lib_to_chars < 201611L
namespace siegeline_web {

inline std::from_chars_result FromCharsReal(const char* first, const char* last, long double& value) {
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
    value = parsed;
    return {stop, std::errc()};
}

template <typename Real>
std::from_chars_result FromChars(const char* first, const char* last, Real& value) {
    long double wide = 0;
    std::from_chars_result r = FromCharsReal(first, last, wide);
    if (r.ec == std::errc()) value = static_cast<Real>(wide);
    return r;
}

} // namespace siegeline_web

namespace std {
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return siegeline_web::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return siegeline_web::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, long double& value) {
    return siegeline_web::FromChars(first, last, value);
}
// A real number with a precision, as printf writes it in the C locale (what the standard asks of
// these forms); the library has to_chars only for integers.
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
    const char* form = format == chars_format::scientific ? "%.*e"
                       : format == chars_format::fixed    ? "%.*f"
                       : format == chars_format::hex      ? "%.*a"
                                                          : "%.*g";
    char text[512];
    const int n = std::snprintf(text, sizeof text, form, precision, value);
    if (n < 0 || n >= static_cast<int>(sizeof text) || n > last - first) return {last, errc::value_too_large};
    std::memcpy(first, text, static_cast<size_t>(n));
    return {first + n, errc()};
}
} // namespace std
#endif
