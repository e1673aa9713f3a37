/*
 * Holds the table of scanner models and answers questions about it. ModelNamed and ModelOfCode
 * find a row by its name or code, and Refusal checks a resolution, a depth and a number of sides
 * against a row and words the first mismatch as an error text. ModelNames joins the names for
 * messages. The table is filled when the program starts and does not change afterwards, so the
 * pointers handed out stay good until it exits.
 */
#include "tools/vqscan/models.h"

#include <algorithm>
#include <array>

#include "tolmarix.h"

namespace vqscan {
namespace {

// Has to stand above kModels: both are built at run time in the order they appear in this file,
// and the rows copy this list into their `depths`. Below the table it would be copied before it
// was constructed.
const std::vector<int> kGrey = {8, 4, 1};

// Resolutions and depths with the default first; 200 DPI and the first depth are what vqscan
// scans when not told otherwise.
const std::array<Model, 9> kModels = {{
    {.name = "RK350", .code = TOLMARIX_MODEL_RK350, .line_width = 1728,
     .resolutions = {200, 300, 100}, .sets_resolution = true, .depths = kGrey,
     .depth_as_format_code = false, .one_side = OneSide::kScanToFile,
     .both_sides = BothSides::kNone, .simulated_word = 0xF113},
    {.name = "RK220", .code = TOLMARIX_MODEL_RK220, .line_width = 1728,
     .resolutions = {200, 158, 100}, .sets_resolution = true, .depths = kGrey,
     .depth_as_format_code = false, .one_side = OneSide::kScanToFile,
     .both_sides = BothSides::kSelectToFile, .simulated_word = 0xE305},
    {.name = "RK370XE", .code = TOLMARIX_MODEL_RK370XE, .line_width = 1728,
     .resolutions = {200, 300, 100}, .sets_resolution = true, .depths = kGrey,
     .depth_as_format_code = true, .one_side = OneSide::kScanToFile,
     .both_sides = BothSides::kNone, .simulated_word = 0xF200},
    {.name = "RK220K", .code = TOLMARIX_MODEL_RK220K, .line_width = 1728,
     .resolutions = {200, 100}, .sets_resolution = true, .depths = {24},
     .depth_as_format_code = false, .one_side = OneSide::kColour,
     .both_sides = BothSides::kNone, .simulated_word = 0xE50B},
    {.name = "RK220G", .code = TOLMARIX_MODEL_RK220G, .line_width = 1728,
     .resolutions = {200, 158, 100}, .sets_resolution = true, .depths = kGrey,
     .depth_as_format_code = false, .one_side = OneSide::kBufferThenSave,
     .both_sides = BothSides::kSelectIntoOneRecord, .simulated_word = 0xE317},
    {.name = "PTW5", .code = TOLMARIX_MODEL_PTW5, .line_width = 864,
     .resolutions = {200}, .sets_resolution = false, .depths = kGrey,
     .depth_as_format_code = false, .one_side = OneSide::kScanToFile,
     .both_sides = BothSides::kSelectIntoTwoRecords, .simulated_word = 0xBA00},
    {.name = "A6", .code = TOLMARIX_MODEL_A6, .line_width = 864,
     .resolutions = {200}, .sets_resolution = false, .depths = kGrey,
     .depth_as_format_code = false, .one_side = OneSide::kScanToFile,
     .both_sides = BothSides::kSelectIntoOneRecord, .simulated_word = 0xD105},
    {.name = "LV800", .code = TOLMARIX_MODEL_LV800, .line_width = 864,
     .resolutions = {200}, .sets_resolution = true, .depths = kGrey,
     .depth_as_format_code = false, .one_side = OneSide::kScanToFile,
     .both_sides = BothSides::kNone, .simulated_word = 0xB702},
    {.name = "LV800N", .code = TOLMARIX_MODEL_LV800N, .line_width = 864,
     .resolutions = {200}, .sets_resolution = false, .depths = kGrey,
     .depth_as_format_code = false, .one_side = OneSide::kScanToFile,
     .both_sides = BothSides::kNone, .simulated_word = 0xB300},
}};

// Folds only a to z, whatever the locale, and needs equal lengths, so "rk220k" finds the RK220K
// and not the RK220, whose name is its beginning.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

// "200, 158 or 100".
std::string Listed(const std::vector<int>& values) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        // The last value gets " or ", the ones between a comma: for {200, 158, 100}, i = 1 adds ",
        // 158" and i = 2 adds " or 100". A single value comes out bare.
        if (i > 0) text += i + 1 == values.size() ? " or " : ", ";
        text += std::to_string(values[i]);
    }
    return text;
}

bool Has(const std::vector<int>& values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

// Checks resolution, then depth, then sides, and reports the first that fails. The 0 that Options
// uses for "the model's own" is in no list and would be refused, so the caller has to put in the
// model's first resolution and depth beforehand.
std::string Refusal(const Model& m, int dpi, int bits, int sides) {
    const std::string model = std::string("the ") + m.name;
    if (!Has(m.resolutions, dpi))
        return model + " scans at " + Listed(m.resolutions) + " DPI" +
               (m.resolutions.size() == 1 ? " only" : "") + ", not " + std::to_string(dpi);
    if (!Has(m.depths, bits)) {
        // The colour model has its own wording: 8 bits on the RK220K gives "the RK220K scans in
        // colour, 24 bits per pixel, not 8".
        if (m.one_side == OneSide::kColour)
            return model + " scans in colour, " + Listed(m.depths) + " bits per pixel, not " +
                   std::to_string(bits);
        return model + " scans " + Listed(m.depths) + " bits per pixel, not " +
               std::to_string(bits);
    }
    if (sides == 2 && m.both_sides == BothSides::kNone)
        return model + " does not scan both sides in one pass: --sides 1 only";
    return {};
}

const Model* ModelNamed(std::string_view name) {
    for (const Model& m : kModels)
        if (SameLetters(m.name, name)) return &m;
    return nullptr;
}

const Model* ModelOfCode(int code) {
    for (const Model& m : kModels)
        if (m.code == code) return &m;
    return nullptr;
}

std::string ModelNames() {
    std::string names;
    for (const Model& m : kModels) {
        if (!names.empty()) names += ", ";
        names += m.name;
    }
    return names;
}

}  // namespace vqscan
