// The rows: each model's scanner, how its tests open it, and how its update answers.
#include "drivers/firmware_update/firmware_update_fixture.h"

#include "drivers/a6/a6_entries.h"
#include "drivers/lv800/lv800_entries.h"
#include "drivers/lv800n/lv800n_entries.h"
#include "drivers/lv800n/lv800n_state.h"
#include "drivers/ptw5/ptw5_entries.h"
#include "drivers/rk220/rk220_entries.h"
#include "drivers/rk220g/rk220g_entries.h"
#include "drivers/rk220k/rk220k_entries.h"
#include "drivers/rk350/rk350_entries.h"
#include "drivers/rk350/rk350_state.h"
#include "drivers/rk370xe/rk370xe_entries.h"
#include "drivers/rk370xe/rk370xe_state.h"
#include "sim/firmware/print_head.h"
#include "sim/lv800/lv800n_scanner.h"
#include "sim/ptw5/a6_scanner.h"
#include "sim/rk220/rk220_scanner.h"
#include "sim/rk220/rk220g_scanner.h"
#include "sim/rk220k/rk220k_scanner.h"
#include "sim/rk350/rk350_scanner.h"

namespace tolmarix::testing {

namespace {

template <class Firmware>
std::shared_ptr<sim::CommandSetFirmware> Make(uint16_t word) {
    return std::make_shared<Firmware>(static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word));
}

// The print head the model's print tests attach, and the sheet state they leave it in: the
// A6 with no sheet at its first sensor, the LV800s with a sheet under both sensors.
std::shared_ptr<void> A6PrintHead(sim::CommandSetFirmware& f) {
    f.state.status = 0x3;
    return sim::AttachRk220PrintHead(f);
}
std::shared_ptr<void> Lv800PrintHead(sim::CommandSetFirmware& f) {
    f.state.status = 0x0;
    return sim::AttachLv800PrintHead(f);
}

}  // namespace

const Model kRk220 = {
    .name = "Rk220", .code = TOLMARIX_MODEL_RK220, .word = 0xE210,
    .make = Make<sim::Rk220Scanner>, .entry = rk220::RK220_VQ_FirmwareUpdate,
};

// The RK220's update; its scanner's major byte is fixed, the word gives the minor.
const Model kRk220g = {
    .name = "Rk220g", .code = TOLMARIX_MODEL_RK220G, .word = 0x0017,
    .make = [](uint16_t word) -> std::shared_ptr<sim::CommandSetFirmware> {
        return std::make_shared<sim::Rk220gScanner>(static_cast<uint8_t>(word));
    },
    .entry = rk220g::RK220G_VQ_FirmwareUpdate,
};

// The USB check option pair goes to 0 before the update and back to what it was after it.
const Model kRk220k = {
    .name = "Rk220k", .code = TOLMARIX_MODEL_RK220K, .word = 0xE50B,
    .make = Make<sim::Rk220kScanner>, .entry = rk220k::RK220K_VQ_FirmwareUpdate,
    .before = {Out(0x30, 0, 0)}, .after = {Out(0x30, 0, 5)},
    .takes_vqz = true, .vqz_version = {0xE, 5, 0, 0xB}, .vqz_other = {0xF, 0, 0, 1},
};

const Model kRk350 = {
    .name = "Rk350", .code = TOLMARIX_MODEL_RK350, .word = 0xF113,
    .make = Make<sim::Rk350Scanner>, .entry = rk350::RK350_VQ_FirmwareUpdate,
    .log_on = [] { rk350::g_rk350.log = 1; },
    .frm_log = "A4_FirmwareUpdate2", .vqz_log = "A4_FirmwareUpdate1",
    .takes_vqz = true, .vqz_version = {0xF, 1, 1, 3}, .vqz_other = {0xF, 2, 0, 0},
};

const Model kRk370xe = {
    .name = "Rk370xe", .code = TOLMARIX_MODEL_RK370XE, .word = 0xF200,
    .make = Make<sim::Rk350Scanner>, .entry = rk370xe::RK370XE_VQ_FirmwareUpdate,
    .log_on = [] { rk370xe::g_rk370xe.log = 1; },
    .frm_log = "A4_370_FirmwareUpdate2", .vqz_log = "A4_370_FirmwareUpdate1",
    .takes_vqz = true, .vqz_version = {0xF, 2, 0, 0}, .vqz_other = {0xF, 1, 0, 0},
};

const Model kPtw5 = {
    .name = "Ptw5", .code = TOLMARIX_MODEL_PTW5, .word = 0xBA00,
    .make = Make<sim::Ptw5Scanner>, .entry = ptw5::PTW5_VQ_FirmwareUpdate,
    .switch_on = true,
};

// Versioned firmware (major byte 0xD0 or above) takes the PTW5 family's updates; the older
// firmware's whole-image update is the A6's own (model_quirks_test.cpp).
const Model kA6 = {
    .name = "A6", .code = TOLMARIX_MODEL_A6, .word = 0xD105,
    .make = Make<sim::A6Scanner>, .entry = a6::A6_VQ_FirmwareUpdate,
    .attach = A6PrintHead, .switch_on = true,
};

// The data area comes back in pieces of 16 KiB.
const Model kLv800 = {
    .name = "Lv800", .code = TOLMARIX_MODEL_LV800, .word = 0xB702,
    .make = Make<sim::Lv800Scanner>, .entry = lv800::LV800_VQ_FirmwareUpdate,
    .attach = Lv800PrintHead, .switch_on = true,
    .takes_vqz = true, .vqz_version = {0xB, 7, 0, 2}, .vqz_other = {0xF, 0, 0, 0},
    .area_reads = std::vector<uint32_t>(kDataAreaBytes / 16384, 16384),
};

// No ".vqz"; every failure answers 99.
const Model kLv800n = {
    .name = "Lv800n", .code = TOLMARIX_MODEL_LV800N, .word = 0xB300,
    .make = Make<sim::Lv800nScanner>, .entry = lv800n::LV800N_VQ_FirmwareUpdate,
    .attach = Lv800PrintHead, .switch_on = true,
    .device_error = TOLMARIX_FAILURE, .file_error = TOLMARIX_FAILURE,
    .scanner_off_log = "VQ_FirmwareUpdate : make sure that feeder eanbled.\n",
    .log_on = [] { lv800n::g_lv800n.base.log_enabled = 1; },
};

}  // namespace tolmarix::testing
