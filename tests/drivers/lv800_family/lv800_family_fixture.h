// The LV800 family on the simulated bus, one row per model: its scanner, the firmware word its
// tests open by default, and its entries. A shared case runs over the rows; each model's own
// quirks are cases beside it.
#pragma once

#include <memory>
#include <string>

#include "drivers/lv800/lv800_state.h"
#include "drivers/lv800n/lv800n_state.h"
#include "sim/lv800/lv800n_scanner.h"
#include "tests/drivers/lv800/lv800_fixture.h"

namespace tolmarix::testing {

struct FamilyModel {
    const char* name;
    std::shared_ptr<sim::Lv800Scanner> (*make)(uint8_t major, uint8_t minor);
    uint16_t word;               // the firmware word the model's tests open by default
    int (*device_open)();        // the model's VQ_DeviceOpen
    const char* version;         // VQ_GetLibVer
    lv800::Lv800State& (*state)();  // the family's state the model's driver keeps
};

extern const FamilyModel kLv800Model, kLv800nModel;

inline void PrintTo(const FamilyModel* m, std::ostream* os) { *os << m->name; }

// A test of one row over a fixture of the LV800's (Lv800Test or one derived from it): its
// scanner is the one the fixture adds.
template <class Base>
class FamilyTestOf : public Base {
protected:
    void Use(const FamilyModel& m) { model_ = &m; }
    const FamilyModel& model() const { return *model_; }
    std::shared_ptr<sim::Lv800Scanner> MakeScanner(uint8_t major, uint8_t minor) override {
        return model_->make(major, minor);
    }
    lv800::Lv800State& state() { return model_->state(); }

private:
    const FamilyModel* model_ = &kLv800Model;
};

using Lv800FamilyTest = FamilyTestOf<Lv800Test>;

class EachFamilyModel : public Lv800FamilyTest,
                        public ::testing::WithParamInterface<const FamilyModel*> {
protected:
    void SetUp() override { Use(*GetParam()); }
};

// A table of cases over a family fixture (a FamilyTestOf or one derived from it), each case
// naming its row (`model`) and itself (`name`).
template <class Fixture, class Case>
class FamilyRows : public Fixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override { this->Use(*this->GetParam().model); }
};

// The same over a fixture of the LV800's.
template <class Base, class Case>
using FamilyCaseOf = FamilyRows<FamilyTestOf<Base>, Case>;

template <class Case>
std::string RowName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(info.param.model->name) + "_" + info.param.name;
}

inline std::string FamilyModelName(const ::testing::TestParamInfo<const FamilyModel*>& info) {
    return info.param->name;
}

}  // namespace tolmarix::testing
