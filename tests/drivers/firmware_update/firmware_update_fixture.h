// The firmware update every model serves through VQ_FirmwareUpdate, one row per model: what its
// simulated scanner is, how its tests open it, the file kinds it takes, and the status codes and
// log texts it answers with. The shared cases run over the rows; each model's own quirks are
// cases beside them (model_quirks_test.cpp).
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "device/device_memory.h"
#include "sim/firmware/command_set_firmware.h"
#include "support/firmware_files.h"
#include "support/test_bytes.h"
#include "tests/api/scanner_fixture.h"
#include "tests/support/temp_dir.h"

namespace tolmarix::testing {

using Bytes = std::vector<uint8_t>;
using Strings = std::vector<std::string>;

inline constexpr uint32_t kImageEnd = kDataAreaAddress + kDataAreaBytes;  // 0xA0000

// A ".vqz" version word as the file's four digits.
using VqzDigits = std::array<uint8_t, 4>;

// A row states only what differs from the defaults here.
struct Model {
    const char* name;
    int code;       // VQ_GetDeviceType after the open
    uint16_t word;  // the firmware word the open finds
    std::shared_ptr<sim::CommandSetFirmware> (*make)(uint16_t word);
    int (*entry)(const char*);   // the model's VQ_FirmwareUpdate
    // What the model's tests attach after the open (a print head, a sheet state), or null.
    std::shared_ptr<void> (*attach)(sim::CommandSetFirmware& firmware) = nullptr;
    bool switch_on = false;      // the open is followed by VQ_ScannerOn
    // The requests every update through the export is wrapped in (none but on the RK220K).
    Strings before = {}, after = {};
    int device_error = TOLMARIX_DEVICE_ERROR;  // a failed request or a refused check word
    int file_error = TOLMARIX_FIRMWARE_FILE;   // a path of no kind, or a file no update can use
    const char* scanner_off_log = nullptr;  // printed per refusal with the log switch on
    void (*log_on)() = nullptr;             // turns the driver's log switch on
    const char* frm_log = nullptr;  // the names a ".frm" and a ".vqz" update log on a closed
    const char* vqz_log = nullptr;  // link
    bool takes_vqz = false;
    VqzDigits vqz_version = {};     // a version the model takes
    VqzDigits vqz_other = {};       // a sibling's version it refuses with 7
    // The pipe reads that bring back the ".rbn" data area.
    std::vector<uint32_t> area_reads = {kDataAreaBytes};
};

extern const Model kRk220, kRk220g, kRk220k, kRk350, kRk370xe, kPtw5, kA6, kLv800, kLv800n;

inline void PrintTo(const Model* m, std::ostream* os) { *os << m->name; }

// Every row; those that take ".vqz" files; those whose update answers 6 while the scanner is
// off, before it looks at the path; those that log the update a closed link stopped.
inline const std::vector<const Model*> kAllModels = {&kRk220, &kRk220g, &kRk220k, &kRk350,
                                                     &kRk370xe, &kPtw5, &kA6, &kLv800, &kLv800n};
inline const std::vector<const Model*> kVqzModels = {&kRk220k, &kRk350, &kRk370xe, &kLv800};
inline const std::vector<const Model*> kSwitchedModels = {&kPtw5, &kA6, &kLv800, &kLv800n};
inline const std::vector<const Model*> kLoggingModels = {&kRk350, &kRk370xe};

// The requests of a ".frm" update of an image of `padded` bytes (`length` in the file) whose
// words XOR to `x`, or of a ".vqz" update of that payload.
inline Strings FrmRequests(uint16_t length, uint16_t padded, uint32_t x) {
    return {Out(0xC1, length, 0), Out(0x91, 0x0010, 0x000B), Out(0x92, padded, 0),
            Out(0xB1, padded, 0), Out(0x97, padded, 0),
            In(0xC2, 4, static_cast<uint16_t>(x), static_cast<uint16_t>(x >> 16)), Out(0x98)};
}

// The requests of a ".rbn" update of an image of `padded` bytes: the data area loaded, read
// back and proven, then the image written, proven, the flash erased and programmed.
inline Strings RbnRequests(uint32_t padded) {
    const auto lo = static_cast<uint16_t>(padded), hi = static_cast<uint16_t>(padded >> 16);
    return {Out(0x91, 0x0000, 0x0005), Out(0xB4, 0x0000, 0x0005), Out(0x9A, 0x0000, 0x0005),
            In(0x43, 4, 0x0000, 0x0005),  Out(0x91, 0, 0),           Out(0x92, lo, hi),
            In(0x43, 4, lo, hi),          Out(0x94),                 Out(0x97, lo, hi),
            Out(0x98)};
}

inline uint32_t WordXor(const Bytes& b) {
    uint32_t x = 0;
    for (size_t at = 0; at + 4 <= b.size(); at += 4) x ^= Le32At(b, at);
    return x;
}

class FirmwareUpdateTest : public ScannerTest {
protected:
    // In a current directory of the test's own (where the A6 looks for its settings file).
    FirmwareUpdateTest() : home_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir.file(""));
    }
    ~FirmwareUpdateTest() override { std::filesystem::current_path(home_); }

    // Puts the model's scanner on the bus in place of the one there, opens it as the model's
    // tests do (switched on or not), and forgets what that sent.
    sim::CommandSetFirmware& Open(const Model& m) { return Open(m, m.switch_on, m.word); }
    sim::CommandSetFirmware& Open(const Model& m, bool switch_on, uint16_t word) {
        model_ = &m;
        VQ_DeviceClose();
        firmware_ = m.make(word);
        if (bus.device_count() == 0) bus.add_device();
        bus.device(0).set_model(firmware_);
        EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
        int type = -1;
        VQ_GetDeviceType(&type);
        EXPECT_EQ(type, m.code);
        if (switch_on) {
            EXPECT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
        }
        if (m.attach) attached_ = m.attach(*firmware_);
        bus.clear_transcript();
        return *firmware_;
    }

    const Model& model() const { return *model_; }
    sim::CommandSetFirmware& firmware() { return *firmware_; }
    sim::DeviceMemory& memory() { return firmware_->state.memory; }

    // The requests of the updates since the transcript was cleared, the model's wrapper around
    // them checked and taken off.
    Strings Requests() const {
        Strings seen = Seen();
        if (model_->before.empty()) return seen;
        const size_t around = model_->before.size() + model_->after.size();
        EXPECT_GE(seen.size(), around);
        if (seen.size() < around) return seen;
        const Strings head(seen.begin(), seen.begin() + model_->before.size());
        const Strings tail(seen.end() - model_->after.size(), seen.end());
        EXPECT_EQ(head, model_->before);
        EXPECT_EQ(tail, model_->after);
        return {seen.begin() + model_->before.size(), seen.end() - model_->after.size()};
    }
    // A file of these bytes in the test's directory; its path.
    std::string File(const std::string& name, const Bytes& bytes) {
        return files_.File(name, bytes);
    }
    // What the device received on the bulk-out pipe, write by write.
    std::vector<Bytes> Written() const {
        std::vector<Bytes> out;
        for (const auto& e : bus.events(sim::Op::Write)) out.push_back(e.data);
        return out;
    }
    std::vector<uint32_t> ReadLengths() const {
        std::vector<uint32_t> out;
        for (const auto& e : bus.events(sim::Op::Read)) out.push_back(e.length);
        return out;
    }
    Bytes Flash(uint32_t at, uint32_t n) { return FlashBytes(memory(), at, n); }
    // The device's own data area, different from anything a file holds.
    Bytes SeedDataArea() {
        Bytes area = RandomBytes(kDataAreaBytes, 99);
        std::copy(area.begin(), area.end(), memory().flash.begin() + kDataAreaAddress);
        return area;
    }
    void FailWrite(int nth = 1) { FailOp(sim::Op::Write, nth); }
    void FailOp(sim::Op op, int nth = 1) {
        sim::Fault fault;
        fault.match.op = op;
        fault.nth = nth;
        bus.inject(fault);
    }
    // The requests with this code and direction the device received.
    size_t CountOf(const std::string& request) const {
        const Strings seen = Seen();
        return static_cast<size_t>(std::count(seen.begin(), seen.end(), request));
    }

    TempDir dir;

private:
    std::filesystem::path home_;
    FirmwareFiles files_;
    const Model* model_ = nullptr;
    std::shared_ptr<sim::CommandSetFirmware> firmware_;
    std::shared_ptr<void> attached_;
};

// A shared case over the rows: each test opens its row's model.
class EachModel : public FirmwareUpdateTest, public ::testing::WithParamInterface<const Model*> {
protected:
    void SetUp() override { Open(*GetParam()); }
};

inline std::string ModelName(const ::testing::TestParamInfo<const Model*>& info) {
    return info.param->name;
}

// A shared case over the rows and a table of steps or versions.
template <class Case>
class EachModelAnd : public FirmwareUpdateTest,
                     public ::testing::WithParamInterface<std::tuple<const Model*, Case>> {
protected:
    void SetUp() override { Open(*std::get<0>(this->GetParam())); }
    const Case& step() const { return std::get<1>(this->GetParam()); }
};

template <class Case>
std::string ModelAndCaseName(
    const ::testing::TestParamInfo<std::tuple<const Model*, Case>>& info) {
    return std::string(std::get<0>(info.param)->name) + "_" + std::get<1>(info.param).name;
}

}  // namespace tolmarix::testing
