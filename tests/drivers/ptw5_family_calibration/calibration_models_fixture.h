// The calibration the PTW5 family runs over its variant, one row per model: how the model's
// scanner is made and which entry calibrates it, what the selection means (sides or mode), and
// what each model checks after a run. The shared cases run over the rows; each model's own
// calibration cases stay in its folder.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sim/ptw5/ptw5_scanner.h"
#include "tests/drivers/ptw5_calibration/calibration_fixture.h"
#include "tests/support/temp_dir.h"

namespace tolmarix::testing {

// A scanner of the family chosen by its row, opened as the family's tests open it, in a current
// directory of the test's own (where the A6 looks for its settings file).
class Ptw5FamilyModelTest : public ScannerTest {
public:
    struct Model {
        const char* name;
        uint16_t word;
        std::shared_ptr<sim::Ptw5Scanner> (*make)(uint16_t word);
        // The model's calibration entry: `selection` is the PTW5's side bits or the A6's mode.
        int (*calibrate)(uint32_t selection, uint32_t direction, uint32_t eject);
        // The sides the simulated scanner hands over for a selection (null: as it was made).
        int (*sides)(uint32_t selection) = nullptr;
        // The pixel depth a failure case sets before the run and the one it finds after (0: not
        // set, not checked).
        uint32_t depth_before = 0;
        uint8_t depth_after = 0;
    };

protected:
    Ptw5FamilyModelTest() : home_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir.file(""));
    }
    ~Ptw5FamilyModelTest() override { std::filesystem::current_path(home_); }

    void Use(const Model& m) { model_ = &m; }
    const Model& model() const { return *model_; }

    // The row's scanner on the bus, opened and switched on, the transcript cleared.
    sim::Ptw5Scanner& OpenOn() {
        VQ_DeviceClose();
        firmware_ = model_->make(model_->word);
        if (bus.device_count() == 0) bus.add_device();
        bus.device(0).set_model(firmware_);
        EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
        bus.clear_transcript();
        EXPECT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
        return *firmware_;
    }
    std::vector<sim::Request> RequestsOf(uint8_t code, bool in) const {
        return RequestsWith(bus, code, in);
    }
    sim::FirmwareState& device() { return firmware_->state; }

    TempDir dir;

private:
    std::filesystem::path home_;
    const Model* model_ = nullptr;
    std::shared_ptr<sim::Ptw5Scanner> firmware_;
};

using CalibrationModel = Ptw5FamilyModelTest::Model;
using FamilyCalibrationTest = CalibrationTestOf<Ptw5FamilyModelTest>;

extern const CalibrationModel kPtw5Calibration, kA6Calibration;

inline void PrintTo(const CalibrationModel* m, std::ostream* os) { *os << m->name; }

// A shared case over a table whose rows name their model (`Case::model`).
template <class Case>
class EachCalibrationModel : public FamilyCalibrationTest,
                             public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override { this->Use(*this->GetParam().model); }
};

}  // namespace tolmarix::testing
