/*
 * Keeps one process-wide call log and one settable answer as function-local statics; Record turns
 * a call into a log entry, then returns the current answer.
 */
#include "tests/api_routing/recorded_calls.h"

namespace tolmarix::testing {

std::vector<Call>& RecordedCalls() {
    static std::vector<Call> calls;
    return calls;
}

int& RecordedAnswer() {
    static int answer = kRecordedAnswer;
    return answer;
}

int Record(const char* entry, std::initializer_list<Arg> args) {
    Call call{entry, {}};
    for (const Arg& a : args) call.args.push_back(a.value);
    RecordedCalls().push_back(std::move(call));
    return RecordedAnswer();
}

}  // namespace tolmarix::testing
