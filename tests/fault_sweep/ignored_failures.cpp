/*
 * Decides whether a faulted run that still answered 0 was allowed to. A fault is excused when one
 * entry matches the model, the sequence and the operation that was hit, with every limit of that
 * entry met at once. Positions and counts refer to the good run, so the operations given to the
 * lookup must be the list the faults were made from. The test consults the table only for runs
 * that answered 0, so an entry permits that answer and does not demand it: a broad entry may also
 * span operations whose failure is reported.
 */
#include "fault_sweep/ignored_failures.h"

#include <algorithm>

namespace tolmarix::testing::sweep {
namespace {

// An empty list contains nothing here. Where an empty list in an entry means "no limit", the
// caller has to test for that before it asks.
bool Listed(const std::vector<std::string>& list, const std::string& item) {
    // The comparison is exact, including case and spaces: "VQ_ScanSelect mode 0" does not match
    // "VQ_ScanSelectBuf mode 0".
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The index of an operation in the good run; none when it has no such operation.
std::optional<size_t> IndexOf(const At& at, const std::vector<Operation>& run) {
    // The run is searched in order and the first match wins. The text of a transfer is just "read"
    // or "write", while its count is kept per pipe, so the second read on one pipe and the second
    // on another look alike here; the earlier one is taken.
    for (const Operation& o : run)
        if (OperationText(o) == at.op && o.nth == at.nth) return o.index;
    // Index 0 is a real position, the run's first operation, so a missing operation needs a value
    // of its own.
    return std::nullopt;
}

}  // namespace

// Used by itself, this tells the test which entries owe a covered run. It looks at the sequence
// alone, never at an operation.
bool IgnoredFailure::applies_to(const Scenario& s) const {
    // An empty scenario list widens the entry to the whole kind, but an empty model list matches
    // no model. The RK220 entry for "read" with kRk220Scans applies to "VQ_Scan" and not to
    // "VQ_ScanBuf", which has its own entry.
    return s.kind == kind && Listed(models, s.model) &&
           (scenarios.empty() || Listed(scenarios, s.name));
}

// Each check below can only rule the fault out; what passes them all is covered. Take the RK350
// entry for "OUT 0xF4" with first and last both 3: the third such request of "VQ_Scan" is covered
// with any action, while the second fails the count check and stays a failure the library must
// report.
bool IgnoredFailure::covers(const Scenario& s, const InjectedFault& f,
                            const std::vector<Operation>& good_run) const {
    // This is the operation as the good run recorded it. Its count and index say where the fault
    // was aimed, not what the faulted run did afterwards.
    const Operation& o = f.operation;
    if (!applies_to(s)) return false;
    // The texts in the table must be spelt as OperationText writes them: the direction, a space,
    // then the request as 0x and two upper-case digits. "OUT 0xb5" would match nothing.
    if (!ops.empty() && !Listed(ops, OperationText(o))) return false;
    // Both ends are included, and the count belongs to each text separately. An entry with ops "IN
    // 0x52" and "OUT 0x65" and last = 1 therefore covers the first of each, two operations in all,
    // and not just whichever comes first.
    if (o.nth < first || o.nth > last) return false;
    // The open's first "IN 0x53" needs this limit: failed or cut short, the request can be
    // followed by its 1-byte form, but an unplugged device cannot answer that either, so the
    // unplug stays outside the entry.
    if (!actions.empty() && std::find(actions.begin(), actions.end(), f.action) == actions.end())
        return false;
    // The starting operation is itself covered. With "OUT 0xC3" at index 5, a fault at 4 is
    // outside the entry and faults at 5 and later are inside.
    if (from) {
        const auto at = IndexOf(*from, good_run);
        // A start that the good run does not contain makes the entry cover nothing, rather than
        // dropping the limit. When a sequence changes and loses that operation, the entry then
        // shows up as unused instead of quietly excusing more.
        if (!at || o.index < *at) return false;
    }
    // Here the named operation is not covered. Together with a start this gives a half-open range:
    // from index 3 and before index 5 covers 3 and 4.
    if (before) {
        const auto at = IndexOf(*before, good_run);
        // A missing end is treated like a missing start. Taking it as "until the end of the run"
        // would excuse failures that the entry's reason does not speak of.
        if (!at || o.index >= *at) return false;
    }
    return true;
}

namespace {

using A = Action;
using S = std::vector<std::string>;

// The entries that use this list hold for every model in it. A new model added here is excused by
// them at once, so its open and its firmware update must really behave as those reasons say.
const S kAllModels = {"RK220", "RK220G", "RK220K", "RK350", "RK370XE",
                      "PTW5",  "A6",     "LV800",  "LV800N"};
// These scans are kept apart from the buffer scans because their first read matters: the entries
// using this list start at the second read, so a failed first read that answers 0 is still
// reported.
const S kRk220Scans = {"VQ_Scan", "VQ_ScanSelect mode 0", "VQ_ScanSelect mode 3"};
// The entry using this list sets no first read, so even a failure of read 1 may answer 0.
const S kRk220BufferScans = {"VQ_ScanBuf", "VQ_ScanSelectBuf mode 0", "VQ_ScanSelectBuf mode 3"};
// Used for the RK220K's drain of the stream, from the eighth read on. Reads 1 to 7 are not excused
// by that entry, so a change in how many reads fill the records means checking its first count
// again.
const S kColourSelectScans = {"VQ_ScanSelectBuf mode 0", "VQ_ScanSelectBuf mode 3",
                              "VQ_ScanSelectBuf16 colour mode 1"};
// The RK350 family's scans of the ordinary kind, and the RK350's side-select scans.
const S kRk350Scans = {"VQ_Scan", "VQ_ScanBuf"};
// The same requests stand for different steps in the two groups. In a side-select scan the first
// "IN 0xF0" and "OUT 0xF4" set the motor speed; in an ordinary RK350 scan the first pair belongs
// to the LED and the third to the motor speed. Merging the lists would attach the wrong reason and
// the wrong counts.
const S kRk350SelectScans = {"VQ_ScanSelect mode 0", "VQ_ScanSelect mode 3",
                             "VQ_ScanSelectBuf mode 0", "VQ_ScanSelectBuf mode 3"};
// This list limits only the PTW5's "read" entry. Its entry for the settings names no sequences and
// so holds for every scan of the model.
const S kPtw5ImageScans = {"VQ_Scan",
                           "VQ_ScanBuf",
                           "VQ_ScanSelectBuf mode 0",
                           "VQ_ScanSelectBuf mode 1",
                           "VQ_ScanSelectBuf mode 2",
                           "VQ_ScanSelectBuf mode 3"};
// The modes 1 and 2 in the PTW5's list are absent here, so a read failure answered with 0 in such
// an A6 sequence would be reported.
const S kA6ImageScans = {"VQ_Scan", "VQ_ScanBuf", "VQ_ScanSelectBuf mode 0",
                         "VQ_ScanSelectBuf mode 3"};
const S kPrints = {"VQ_TPHPrint image 0", "VQ_TPHPrint image 1"};
// With last = 1, the entry using these names excuses only the first "write". The second one
// carries the image that the device keeps, so its failure must be reported.
const S kStores = {"VQ_TPHSaveData image 0", "VQ_TPHSaveData image 1"};

// The requests of a resolution change of the colour model, and of the RK350 family's LED,
// motor speed and ADC configuration settings.
const S kColourResolution = {"OUT 0xB6", "IN 0xF0",  "OUT 0xF6", "OUT 0xF7", "OUT 0x71",
                             "OUT 0xF4", "OUT 0xBD", "OUT 0xB5", "OUT 0x31"};

}  // namespace

// The table is built on the first call and lives until the program ends, so references and
// positions in it stay valid; the test keeps its used marks by position. Building it copies the
// name lists above, so the first call must come after this file's globals are initialised, not
// from another file's static initialiser.
const std::vector<IgnoredFailure>& IgnoredFailures() {
    // Order counts in two ways. The fields of an entry must follow their order in the struct, as
    // designated initialisers require. Among the entries, the test credits only the first that
    // covers a run, so a broad entry placed before a narrower one can take all its runs and leave
    // it reported as covering none. Reads, counts and limits left out keep their defaults: any
    // operation, from the first to the last, with any action.
    static const std::vector<IgnoredFailure> table = {
        // ---- the open ----------------------------------------------------------------------
        {.models = kAllModels, .kind = Kind::Open, .ops = {"IN 0x53"}, .last = 1,
         .actions = {A::Fail, A::Cut},
         .reason = "the version byte's 4-byte request failing, its 1-byte form gives the model "
                   "and the open goes on"},
        {.models = kAllModels, .kind = Kind::Open, .from = At{"IN 0x53", 2},
         .before = At{"OUT 0xC3"},
         .reason = "the version word read once the model is known is not looked at: a failed "
                   "read leaves what the reads gave, and the model's open runs"},
        {.models = {"RK220"}, .kind = Kind::Open, .from = At{"OUT 0xC3"},
         .reason = "the RK220's open ignores every request's result and answers 0"},
        {.models = {"RK220G"}, .kind = Kind::Open, .from = At{"OUT 0xC3"},
         .reason = "the RK220G's open answers 4 only for its device check (0xC3); no later "
                   "result is looked at"},
        {.models = {"RK220K"}, .kind = Kind::Open, .from = At{"OUT 0xC3"},
         .reason = "the RK220K's open answers 4 only for its device check (0xC3); every later "
                   "request is sent whatever the earlier ones answered"},
        {.models = {"RK350", "RK370XE"}, .kind = Kind::Open, .from = At{"OUT 0xC3"},
         .reason = "the RK350 family's open answers 0 also when the device stops answering "
                   "half-way"},
        {.models = {"PTW5", "A6"}, .kind = Kind::Open, .from = At{"OUT 0xC3"},
         .reason = "the PTW5 family's open never fails: every request may fail without changing "
                   "the result 0"},
        {.models = {"LV800"}, .kind = Kind::Open, .ops = {"OUT 0xB5"}, .last = 1,
         .reason = "the margins the LV800's motor speed index 9 sends on firmware 0xB700 to "
                   "0xB705 are not looked at"},
        {.models = {"LV800"}, .kind = Kind::Open, .ops = {"IN 0x52"}, .first = 3,
         .reason = "the ADC group and configuration the LV800's open reads last are not looked "
                   "at"},
        {.models = {"LV800", "LV800N"}, .kind = Kind::Open, .ops = {"OUT 0x82", "OUT 0x83"},
         .reason = "the scanner-off that ends the open (motor stop, LED off) is not looked at"},

        // ---- scans -------------------------------------------------------------------------
        {.models = {"RK220"}, .kind = Kind::Scan, .ops = {"IN 0x52", "OUT 0x65"}, .last = 1,
         .reason = "the motor speed a scan sets first is not looked at"},
        {.models = {"RK220G"}, .kind = Kind::Scan,
         .scenarios = {"VQ_Scan", "VQ_ScanBuf", "VQ_ScanSelect mode 0", "VQ_ScanSelect mode 3"},
         .ops = {"IN 0x52", "OUT 0x65"}, .last = 1,
         .reason = "the motor speed a scan sets first is not looked at"},
        {.models = {"RK220"}, .kind = Kind::Scan, .scenarios = kRk220Scans, .ops = {"read"},
         .first = 2,
         .reason = "a failed read ends the image and the lines before it are written: read "
                   "failures after the first lines are not reported"},
        {.models = {"RK220G"}, .kind = Kind::Scan, .scenarios = kRk220Scans, .ops = {"read"},
         .first = 2,
         .reason = "read failures after the first lines only shorten what the raw file holds"},
        {.models = {"RK220", "RK220G"}, .kind = Kind::Scan, .scenarios = kRk220BufferScans,
         .ops = {"read"},
         .reason = "a buffer scan answers 0 also when a failed read ended the image early: the "
                   "record holds the lines that arrived"},
        {.models = {"RK220K"}, .kind = Kind::Scan, .before = At{"IN 0x85"},
         .reason = "the resolution every scan sends again first is not looked at: the start "
                   "request decides"},
        {.models = {"RK220K"}, .kind = Kind::Scan, .scenarios = kColourSelectScans,
         .ops = {"read"}, .first = 8,
         .reason = "the stream beyond the records' room is read only to keep it from the next "
                   "scan: a failed read there ends that drain, the records hold their rows"},
        {.models = {"RK350", "RK370XE"}, .kind = Kind::Scan, .scenarios = kRk350Scans,
         .ops = {"IN 0xF0", "OUT 0xF4", "OUT 0x71"}, .last = 1,
         .reason = "the LED brightness a scan sends first is not looked at"},
        {.models = {"RK350"}, .kind = Kind::Scan, .scenarios = kRk350Scans,
         .ops = {"IN 0xF0", "OUT 0xF4"}, .first = 3, .last = 3,
         .reason = "the motor speed code the scan itself chooses is sent without looking at the "
                   "result"},
        {.models = {"RK370XE"}, .kind = Kind::Scan, .scenarios = kRk350Scans,
         .ops = {"IN 0xF0", "OUT 0xF4"}, .first = 2, .last = 2,
         .reason = "the motor speed code the scan itself chooses is sent without looking at the "
                   "result"},
        {.models = {"RK350"}, .kind = Kind::Scan, .scenarios = kRk350SelectScans,
         .ops = {"IN 0xF0", "OUT 0xF4"}, .last = 1,
         .reason = "the motor speed of a side-select scan is sent without looking at the result"},
        {.models = {"PTW5"}, .kind = Kind::Scan,
         .ops = {"IN 0x56", "IN 0x55", "IN 0x52", "OUT 0x65", "OUT 0xBD", "OUT 0xB5", "OUT 0x71",
                 "OUT 0xC7"},
         .reason = "the settings a scan reads and sends around its start (pixel size, line "
                   "number, motor speed, hold delay, the scan mode's table, the sheet turned for "
                   "the reverse pass) are not looked at"},
        {.models = {"A6"}, .kind = Kind::Scan,
         .ops = {"IN 0x56", "IN 0x55", "OUT 0xBE", "OUT 0xBD", "OUT 0xB5"},
         .reason = "the settings a scan reads and sends before its start (pixel size, line "
                   "number, the hold sequence of its firmware group) are not looked at"},
        {.models = {"PTW5"}, .kind = Kind::Scan, .scenarios = kPtw5ImageScans, .ops = {"read"},
         .reason = "the readers never fail: a failed transfer ends the image with the lines "
                   "counted so far (a scan whose first transfer failed answers 4)"},
        {.models = {"A6"}, .kind = Kind::Scan, .scenarios = kA6ImageScans, .ops = {"read"},
         .reason = "the readers never fail: a failed transfer ends the image with the lines "
                   "counted so far (a scan whose first transfer failed answers 4)"},
        {.models = {"LV800"}, .kind = Kind::Scan, .scenarios = {"VQ_Scan", "VQ_ScanBuf"},
         .ops = {"IN 0x52", "OUT 0x65", "OUT 0x71", "OUT 0xB5", "OUT 0xBD"},
         .reason = "the LED brightness, motor speed and its margins and the delays sent before "
                   "a scan are not looked at"},
        {.models = {"LV800N"}, .kind = Kind::Scan,
         .ops = {"IN 0x52", "OUT 0x65", "OUT 0x71", "OUT 0xBD", "OUT 0xBE", "OUT 0x72"},
         .reason = "the LED brightness, speed settings, delays and the eject around a scan are "
                   "not looked at"},
        {.models = {"LV800"}, .kind = Kind::Scan,
         .scenarios = {"VQ_Scan", "VQ_ScanBuf", "VQ_ScanSelect mode 0", "VQ_ScanSelectBuf mode 0",
                       "VQ_ScanSelectBuf mode 1", "VQ_ScanSelectBuf mode 3"},
         .ops = {"read"},
         .reason = "a failed bulk read does not fail the scan: the band reader ends the image "
                   "with the whole lines that arrived (a scan to a file that got none answers "
                   "4)"},
        {.models = {"LV800N"}, .kind = Kind::Scan, .ops = {"read"},
         .reason = "a failed bulk read does not fail the scan: the band reader ends the image "
                   "with the whole lines that arrived (a scan to a file that got none answers "
                   "99)"},

        // ---- calibration -------------------------------------------------------------------
        {.models = {"RK220", "RK220G"}, .kind = Kind::Calibration, .before = At{"OUT 0x60"},
         .reason = "the calibration's preparation (pixel size, resolution, line number, motor "
                   "direction, paper feed, the ADC configuration written back) is not looked "
                   "at"},
        {.models = {"RK220", "RK220G"}, .kind = Kind::Calibration, .ops = {"read"},
         .reason = "a failed bulk read inside a calibration scan is no failure: the image ends "
                   "early and the tests judge what arrived"},
        {.models = {"RK220", "RK220G"}, .kind = Kind::Calibration, .from = At{"OUT 0x76"},
         .reason = "after the values are found and stored, the end sequence (paper test, eject, "
                   "line number, pixel size, resolution) is not looked at"},
        {.models = {"RK220K"}, .kind = Kind::Calibration,
         .ops = {"IN 0x56", "OUT 0x63", "IN 0x55", "OUT 0x62", "IN 0xF0", "OUT 0xF4", "OUT 0xC2",
                 "OUT 0xCA", "OUT 0xF6", "OUT 0xF7", "OUT 0x71", "OUT 0x31", "OUT 0xB6",
                 "OUT 0xBD", "OUT 0xB5", "OUT 0x80", "OUT 0xBE", "OUT 0x72"},
         .reason = "the calibration's settings are not tested: pixel size and line number, motor "
                   "direction and speed, paper feeds, scan colour, LED levels, the USB check and "
                   "resolution every calibration scan sends first, and the end sequence"},
        {.models = {"RK220K"}, .kind = Kind::Calibration,
         .ops = {"OUT 0xF0", "OUT 0xF1", "OUT 0xF2"}, .before = At{"IN 0xC3"},
         .reason = "the start values written before the first calibration scan are not tested: "
                   "the sheet-brightness test on that scan decides"},
        {.models = {"RK220K"}, .kind = Kind::Calibration, .ops = {"IN 0x51"},
         .reason = "the status read for bit 3 during the searches reports no bit when it fails, "
                   "and the end's paper test is not looked at"},
        {.models = {"RK350", "RK370XE"}, .kind = Kind::Calibration,
         .ops = {"IN 0x56", "OUT 0x63", "IN 0x55", "OUT 0x62", "IN 0xF0", "OUT 0xF4", "OUT 0x71",
                 "OUT 0xC2", "OUT 0xF3", "OUT 0xBE", "OUT 0x72"},
         .reason = "the calibration's settings (pixel size, line number, LED, motor direction, "
                   "paper feed, the ADC configuration written back) and the closing steps are "
                   "not looked at"},
        {.models = {"RK350", "RK370XE"}, .kind = Kind::Calibration, .ops = {"IN 0x51"},
         .reason = "a failed sheet-sensor read leaves the last answer in force, and the status "
                   "read for bit 3 answers 0 when it fails"},
        {.models = {"PTW5", "A6"}, .kind = Kind::Calibration,
         .ops = {"IN 0x52", "OUT 0x65", "OUT 0xBD", "OUT 0xC2", "IN 0x56", "OUT 0x63", "IN 0x55",
                 "OUT 0x62", "OUT 0xB5", "OUT 0x71", "OUT 0x64", "OUT 0x76", "OUT 0x72"},
         .reason = "the calibration's settings (motor speed and direction, hold delay, paper "
                   "preparation, pixel depth, line number, scan mode, ADC configuration), the "
                   "values stored at the end and the closing steps are not looked at"},
        {.models = {"PTW5", "A6"}, .kind = Kind::Calibration, .ops = {"IN 0x51"},
         .reason = "a failed sheet test leaves the previous answer in force, and the closing "
                   "sheet test is not looked at"},
        {.models = {"PTW5", "A6"}, .kind = Kind::Calibration, .ops = {"OUT 0x60"},
         .from = At{"read", 2},
         .reason = "the values found are written at the end without looking at the result"},
        {.models = {"LV800", "LV800N"}, .kind = Kind::Calibration,
         .ops = {"IN 0x52", "OUT 0x65", "OUT 0xBD", "OUT 0xC2", "IN 0x56", "OUT 0x63", "OUT 0x62",
                 "OUT 0x64", "OUT 0x71", "OUT 0x76", "IN 0x51", "OUT 0xBE", "OUT 0x72"},
         .reason = "the calibration's settings (motor direction, hold delay, paper preparation, "
                   "pixel size, line number, ADC configuration), the values stored at the end but "
                   "the last store, and the closing steps are not looked at"},
        {.models = {"LV800", "LV800N"}, .kind = Kind::Calibration, .ops = {"OUT 0x60"},
         .reason = "a trial write that fails answers 13 or 14; the values found, written at the "
                   "end, are not looked at"},
        {.models = {"LV800", "LV800N"}, .kind = Kind::Calibration, .ops = {"read"},
         .reason = "a failed or short read inside a calibration scan ends its image: the tests "
                   "judge the lines that arrived"},

        // ---- firmware update ---------------------------------------------------------------
        {.models = kAllModels, .kind = Kind::FirmwareUpdate, .ops = {"OUT 0x98"},
         .reason = "the request that ends an update the device has confirmed is sent without "
                   "looking at its answer"},
        {.models = {"RK220K"}, .kind = Kind::FirmwareUpdate, .ops = {"OUT 0x30"},
         .reason = "the USB check's option set to 0 around the update and put back after it is "
                   "not looked at"},

        // ---- print store -------------------------------------------------------------------
        {.models = {"RK220K", "LV800", "LV800N"}, .kind = Kind::PrintStore, .scenarios = kStores,
         .ops = {"write"}, .last = 1,
         .reason = "the image is sent twice: the device keeps the second, whose transfer "
                   "decides"},
        {.models = {"RK220K"}, .kind = Kind::PrintStore, .scenarios = {"VQ_TPHSaveData image 1"},
         .ops = {"OUT 0x96"},
         .reason = "the RAM image's geometry is sent after the image without looking at the "
                   "result: the image's last transfer decides"},
        {.models = {"LV800"}, .kind = Kind::PrintStore, .ops = {"OUT 0x96"},
         .reason = "the stored image's geometry is sent without looking at the result"},
        {.models = {"PTW5"}, .kind = Kind::PrintStore, .ops = {"OUT 0x96", "IN 0x5B"},
         .reason = "the stored image's geometry, sent and read back after the store, is not "
                   "looked at"},

        // ---- print -------------------------------------------------------------------------
        {.models = {"RK220", "RK220G"}, .kind = Kind::Print,
         .ops = {"OUT 0xC4", "OUT 0x96", "OUT 0x91", "OUT 0xB4", "OUT 0x9B", "OUT 0xBD",
                 "OUT 0x87", "OUT 0x8B"},
         .reason = "the print's preparation (density, geometry, image load, head move) and the "
                   "head raised after it are not looked at: the sheet test and the print "
                   "request decide"},
        {.models = {"RK220K", "RK350", "RK370XE"}, .kind = Kind::Print, .ops = {"OUT 0xC0"},
         .reason = "the delays sent before and after the print are not looked at"},
        {.models = {"RK350", "RK370XE"}, .kind = Kind::Print, .scenarios = {"VQ_TphScanBuf"},
         .ops = {"OUT 0x87", "IN 0xF0", "OUT 0xF4", "OUT 0x71", "OUT 0xF3", "OUT 0xB6",
                 "OUT 0xBD", "OUT 0xB5"},
         .reason = "the print and scan's head preparation, LED, resolution and ADC configuration "
                   "are not checked: the sheet tests, the start and the image decide"},
        {.models = {"PTW5", "A6"}, .kind = Kind::Print,
         .ops = {"OUT 0x96", "OUT 0x91", "OUT 0xB4", "OUT 0x9B", "OUT 0xC4", "OUT 0x8B",
                 "OUT 0xBD", "OUT 0xC0"},
         .reason = "the print's geometry, image load, head move speed, density, and the head-up "
                   "and delays after it are not counted: the print request decides"},
        {.models = {"LV800N"}, .kind = Kind::Print, .ops = {"IN 0x51"}, .first = 2, .last = 2,
         .reason = "the paper test after the status read is run once and its answer not used"},
        {.models = {"LV800N"}, .kind = Kind::Print, .ops = {"OUT 0x8B"},
         .reason = "the head raised after the print is not looked at: the print request decides"},
    };
    return table;
}

}  // namespace tolmarix::testing::sweep
