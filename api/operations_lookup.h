// The operations table of a model code, and the exports' call through the connected model's.
#pragma once

#include "core/connection_state.h"
#include "core/model_operations.h"

namespace tolmarix {

// The table of `model`: the model's own, or one a test installed; for a code without a driver
// (0, 6, outside 0 to 10) a table of nulls.
const ModelOperations& OperationsFor(int model);

// For tests: `operations` serves `model` (0 to 10) from now on; nullptr puts back the model's own.
// ResetLibraryForTests puts back every model's own.
void InstallOperationsForTests(int model, const ModelOperations* operations);
void ResetOperationsForTests();

// Calls the connected model's member with the export's arguments and answers what it answers;
// 7 when the model has no such operation.
template <auto Member, class... Args>
int Route(Args... args) {
    const auto operation = OperationsFor(g_modelCode).*Member;
    return operation != nullptr ? operation(args...) : TOLMARIX_NOT_SUPPORTED;
}

}  // namespace tolmarix
