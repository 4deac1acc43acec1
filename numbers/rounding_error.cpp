// The browser build's handlers of Boost.Math's rounding errors (a value too
// large for the integer it is truncated to, inside the multiprecision
// floats' own functions), chosen by BOOST_MATH_ROUNDING_ERROR_POLICY in
// CMakeLists.txt. The library's own handler writes the value with the C++
// streams, which would bring their whole machinery, some tens of kilobytes,
// into the page for an error that the program's values do not reach. These
// throw the same exception with the same message, but for the value, which
// printf writes as a double (the library's gives an Exact all its digits).
#include <boost/math/policies/error_handling.hpp>
#include <cstddef>
#include <cstdio>
#include <string>

#include "numbers/exact.hpp"

namespace {

void Replace(std::string& text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

// What the library's handler throws, the value with `digits` digits.
[[noreturn]] void Throw(const char* function, const char* message, double value, int digits) {
  std::string name(function ? function : "Unknown function operating on type %1%");
  std::string cause(message ? message : "Cause unknown: error caused by bad argument with value %1%");
  Replace(name, "%1%", "Unknown");
  char text[64];
  std::snprintf(text, sizeof text, "%.*g", digits, value);
  Replace(cause, "%1%", text);
  boost::throw_exception(boost::math::rounding_error("Error in function " + name + ": " + cause));
}

template <class T>
constexpr int Digits() {
  return 2 + static_cast<int>((boost::math::policies::precision<T, boost::math::policies::policy<>>::type::value * 30103UL) / 100000UL);
}

}  // namespace

namespace boost::math::policies {

template <class T, class TargetType>
T user_rounding_error(const char* function, const char* message, const T& val, const TargetType&) {
  Throw(function, message, static_cast<double>(val), Digits<T>());
}

template float user_rounding_error(const char*, const char*, const float&, const float&);
template double user_rounding_error(const char*, const char*, const double&, const double&);
template float user_rounding_error(const char*, const char*, const float&, const long long&);
template double user_rounding_error(const char*, const char*, const double&, const long long&);
template float user_rounding_error(const char*, const char*, const float&, const int&);
template double user_rounding_error(const char*, const char*, const double&, const int&);
template float user_rounding_error(const char*, const char*, const float&, const long&);
template double user_rounding_error(const char*, const char*, const double&, const long&);

}  // namespace boost::math::policies

namespace boost::multiprecision {

long long user_rounding_error(const char* function, const char* message, const Exact& value, const long long&) {
  Throw(function, message, value.convert_to<double>(), 17);
}

long user_rounding_error(const char* function, const char* message, const Exact& value, const long&) {
  Throw(function, message, value.convert_to<double>(), 17);
}

int user_rounding_error(const char* function, const char* message, const Exact& value, const int&) {
  Throw(function, message, value.convert_to<double>(), 17);
}

}  // namespace boost::multiprecision
