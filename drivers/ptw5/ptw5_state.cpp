/*
 * Holds the PTW5's global state and derives firmware class and subclass from the version word by
 * lookup in constant tables. The class comes first, because only one class carries a subclass.
 */
#include "drivers/ptw5/ptw5_state.h"

#include <algorithm>

namespace tolmarix::ptw5 {
namespace {

constexpr VersionGroup kPtw5Groups[] = {{0xB400, 0xB5FF, 2}};
constexpr uint16_t kPtw5OddSubclass3[] = {0xBA03};
constexpr FirmwareClassTable kPtw5Classes{kPtw5Groups, 3, 3, {kPtw5OddSubclass3, 0xBB05}};

uint8_t SubclassOf(uint16_t word, const SubclassRule& rule) {
    // Even words leave before the other tests, so 0xBB06 is subclass 1 although it lies above
    // odd_from. Among odd words, 0xBA01 gives 2, while 0xBA03 (listed) and 0xBB05 (the limit) give
    // 3.
    if ((word & 1) == 0) return 1;
    const auto& listed = rule.odd_words_of_subclass3;
    if (word >= rule.odd_from || std::find(listed.begin(), listed.end(), word) != listed.end())
        return 3;
    return 2;
}

}  // namespace

Ptw5State g_ptw5;

void ResetDriverState() { g_ptw5 = Ptw5State{}; }

const FirmwareClassTable& Ptw5FirmwareClasses() { return kPtw5Classes; }

uint8_t ClassOfWord(uint16_t word, const FirmwareClassTable& table) {
    // Both bounds are inclusive, and the first match wins if groups overlap.
    for (const VersionGroup& g : table.groups)
        if (word >= g.first && word <= g.last) return g.firmware_class;
    return table.default_class;
}

void DeriveFirmwareClass(Ptw5State& s, const FirmwareClassTable& table) {
    const uint8_t cls = ClassOfWord(s.firmware_word, table);
    s.firmware_class = cls;
    // A scanner of another class leaves the subclass as it was.
    if (cls == table.subclassed_class) s.firmware_subclass = SubclassOf(s.firmware_word, table.subclass);
}

}  // namespace tolmarix::ptw5
