// What the recording stand-ins saw: which entry was reached, with which arguments.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

namespace tolmarix::testing {

// What every recording stand-in answers, unless a test sets RecordedAnswer(): no export answers
// it by itself, so seeing it proves the entry's result came through unchanged.
inline constexpr int kRecordedAnswer = 77;

// An argument as a number: integers widened by their signedness, pointers by address.
struct Arg {
    template <class T>
        requires std::is_integral_v<T>
    Arg(T v)
        : value(static_cast<uint64_t>(
              static_cast<std::conditional_t<std::is_signed_v<T>, int64_t, uint64_t>>(v))) {}
    template <class T>
    Arg(T* p) : value(reinterpret_cast<uintptr_t>(p)) {}
    uint64_t value;
};

struct Call {
    std::string entry;
    std::vector<uint64_t> args;
    bool operator==(const Call&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Call& call) {
    os << call.entry << "(";
    for (size_t i = 0; i < call.args.size(); ++i) os << (i ? ", " : "") << std::hex << call.args[i];
    return os << ")";
}

std::vector<Call>& RecordedCalls();
int& RecordedAnswer();
int Record(const char* entry, std::initializer_list<Arg> args);

}  // namespace tolmarix::testing
