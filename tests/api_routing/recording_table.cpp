/*
 * Builds one constant operations table in which each listed member points to its own instantiation
 * of a template function, which records that member's name with the arguments received and returns
 * whatever the recorder answers.
 */
#include "tests/api_routing/recording_table.h"

#include <algorithm>
#include <cstddef>

#include "tests/api_routing/operation_members.h"
#include "tests/api_routing/recorded_calls.h"

namespace tolmarix::testing {
namespace {

// A member's name as a template argument.
template <size_t N>
struct Name {
    constexpr Name(const char (&text)[N]) { std::copy_n(text, N, this->text); }
    char text[N];
};

template <class Member>
struct Recorder;

template <class... Args>
struct Recorder<int (*)(Args...)> {
    template <Name member>
    static int Call(Args... args) {
        // The braces make the conversions run left to right, so the arguments are listed in
        // parameter order.
        return Record(member.text, {Arg(args)...});
    }
};

#define TOLMARIX_RECORDING(member) \
    .member = &Recorder<decltype(ModelOperations::member)>::Call<#member>,

constinit const ModelOperations kRecordingTable = {
    .version = "recording",
    TOLMARIX_EACH_OPERATION(TOLMARIX_RECORDING)
};

#undef TOLMARIX_RECORDING

}  // namespace

const ModelOperations& RecordingTable() { return kRecordingTable; }

}  // namespace tolmarix::testing
