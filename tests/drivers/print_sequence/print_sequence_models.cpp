// The rows: each model opened, its image stored and printed as its own print tests do it.
#include <memory>

#include "drivers/rk370xe/rk370xe_state.h"

#include "sim/rk220k/rk220k_scanner.h"
#include "sim/rk350/rk350_scanner.h"
#include "tests/drivers/print_sequence/print_sequence_fixture.h"
#include "tests/drivers/rk220k_print_head/rk220k_print_fixture.h"
#include "tests/drivers/rk220k_scan/rk220k_scan_fixture.h"

namespace tolmarix::testing {

namespace {

// The RK220K opened as its print tests open it (with a sheet at the paper sensors).
void OpenRk220k(PrintSequenceTest& t) {
    auto scanner = std::make_shared<sim::Rk220kScanner>(0xE5, 0x0B);
    scanner->sheet = PatternSheet(1728, 30);
    scanner->insert_sheet();
    t.Open(scanner);
    EXPECT_EQ(VQ_SetLineNumber(100), TOLMARIX_OK);
}

sim::Rk350Scanner& OpenRk350Family(PrintSequenceTest& t, uint8_t major, uint8_t minor) {
    auto scanner = std::make_shared<sim::Rk350Scanner>(major, minor);
    t.Open(scanner);
    EXPECT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
    return *scanner;
}

// The RK370XE switched on, its 1728-dot head attached, a sheet at the paper sensors.
sim::Rk350Scanner& OpenRk370xe(PrintSequenceTest& t) {
    auto& scanner = OpenRk350Family(t, 0xF2, 0x00);
    t.head = sim::AttachRk370xePrintHead(scanner);
    scanner.insert_sheet();
    return scanner;
}

}  // namespace

// The RK220K, opened with a pattern sheet in the feeder (its head is built in), a ROM image of
// 10 lines and a RAM image of 12; printed from the ROM image with a length of 1000.
const PrintModel kRk220kPrint = {
    "Rk220k",
    [](PrintSequenceTest& t) {
        OpenRk220k(t);
        Picture rom(8, 10, 1, 0x00), ram(16, 12, 1, 0xFF);
        ASSERT_EQ(VQ_TPHSaveData(t.File(rom, "rom.bmp").c_str(), 0), TOLMARIX_OK);
        ASSERT_EQ(VQ_TPHSaveData(t.File(ram, "ram.bmp").c_str(), 1), TOLMARIX_OK);
    },
    [] { return VQ_TPHPrint(0, 1000); },
    Out(0x88, 0, 565),
    OpenRk220k,
    [] { return EightWide(10); },
    nullptr, 0, 0,
    Out(0x97, 2160, 0x4000),
};

// The RK350, switched on, its 192-dot head attached, a RAM image of 40 lines handed over as a
// record; printed from it with a length of 500.
const PrintModel kRk350Print = {
    "Rk350",
    [](PrintSequenceTest& t) {
        auto& scanner = OpenRk350Family(t, 0xF1, 0x13);
        t.head = sim::AttachRk220PrintHead(scanner);
        scanner.insert_sheet();
        Picture p(100, 40, 8, 0x00);
        ASSERT_EQ(VQ_TPHSaveRAMBuf(p.handed_over()), TOLMARIX_OK);
    },
    [] { return VQ_TPHPrint(1, 500); },
    Out(0x88, 0x81, 500),
    // The store tests open it switched on, nothing attached; the geometry it holds then is
    // what the simulated device holds at first.
    [](PrintSequenceTest& t) {
        OpenRk350Family(t, 0xF1, 0x13);
        EXPECT_EQ(rk350::g_rk350.print_geometry, (rk350::PrintImageGeometry{0, 0, 0, 0}));
    },
    [] { return Picture(16, 10, 8); },
    [] { return &rk350::g_rk350.print_geometry; },
    24, 10,
};

// The RK370XE, switched on, its 1728-dot head attached, a RAM image of 40 lines stored from a
// file; printed through VQ_TPHPrintA4 in mode 0 at position 1000 (what it prints is not kept).
const PrintModel kRk370xePrint = {
    "Rk370xe",
    [](PrintSequenceTest& t) {
        OpenRk370xe(t);
        Picture p(1728, 40, 1, 0x0F);
        ASSERT_EQ(VQ_TPHSaveData(t.File(p, "print.bmp").c_str(), 1), TOLMARIX_OK);
    },
    [] {
        ::testing::internal::CaptureStdout();
        const int result = VQ_TPHPrintA4(1, 1000, 0, 0);
        ::testing::internal::GetCapturedStdout();
        return result;
    },
    Out(0x88, 1, 565),
    [](PrintSequenceTest& t) { OpenRk370xe(t); },
    [] { return Picture(16, 10, 8, 0xFF); },
    [] { return &rk370xe::g_rk370xe.print_geometry; },
    216, 10,
};

}  // namespace tolmarix::testing
