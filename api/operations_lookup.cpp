/*
 * Maps a model code to its driver's table of operations. Lookups go through a changeable array
 * that starts as a copy of a constant one, so a test can swap an entry and the constant array can
 * restore it.
 */
#include "api/operations_lookup.h"

#include <array>

#include "core/model_codes.h"
#include "drivers/a6/a6_entries.h"
#include "drivers/lv800/lv800_entries.h"
#include "drivers/lv800n/lv800n_entries.h"
#include "drivers/ptw5/ptw5_entries.h"
#include "drivers/rk220/rk220_entries.h"
#include "drivers/rk220g/rk220g_entries.h"
#include "drivers/rk220k/rk220k_entries.h"
#include "drivers/rk350/rk350_entries.h"
#include "drivers/rk370xe/rk370xe_entries.h"

namespace tolmarix {
namespace {

constinit const ModelOperations kNoDriver{};

using Tables = std::array<const ModelOperations*, kModelCount>;

// The position is the model code, so the order must match the codes: 5 finds rk220g, 6 has no
// driver, 8 finds a6.
constexpr Tables kOwnTables = {
    &kNoDriver,          &rk350::kOperations, &rk220::kOperations, &rk370xe::kOperations,
    &rk220k::kOperations, &rk220g::kOperations, &kNoDriver,        &ptw5::kOperations,
    &a6::kOperations,    &lv800::kOperations, &lv800n::kOperations,
};

constinit Tables g_tables = kOwnTables;

}  // namespace

const ModelOperations& OperationsFor(int model) {
    return model >= 0 && model < kModelCount ? *g_tables[model] : kNoDriver;
}

void InstallOperationsForTests(int model, const ModelOperations* operations) {
    if (model < 0 || model >= kModelCount) return;
    // Only the pointer is kept, so an installed table must outlive its use.
    g_tables[model] = operations != nullptr ? operations : kOwnTables[model];
}

void ResetOperationsForTests() { g_tables = kOwnTables; }

}  // namespace tolmarix
