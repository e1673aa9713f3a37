// Printing a test's parameter record field by field, as its PrintTo does: GoogleTest prints a
// record it knows nothing of as its raw bytes, padding included.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <type_traits>

namespace tolmarix::testing {

// One value: integers (bytes and flags too) as numbers, enumerations as their numbers, anything
// else by GoogleTest's printer.
template <class T>
void PrintField(const T& value, std::ostream* os) {
    if constexpr (std::is_enum_v<T>)
        *os << +static_cast<std::underlying_type_t<T>>(value);
    else if constexpr (std::is_integral_v<T>)
        *os << +value;
    else
        *os << ::testing::PrintToString(value);
}

// "name value, name value, ..." for pairs of field names and values.
inline void PrintFields(std::ostream*) {}
template <class T, class... Rest>
void PrintFields(std::ostream* os, const char* name, const T& value, const Rest&... rest) {
    *os << name << ' ';
    PrintField(value, os);
    if constexpr (sizeof...(rest) > 0) {
        *os << ", ";
        PrintFields(os, rest...);
    }
}

}  // namespace tolmarix::testing
