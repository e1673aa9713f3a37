// An operations table whose every member records its name and arguments (see recorded_calls.h)
// and answers RecordedAnswer(): installed for a model code, it shows what an export hands on.
#pragma once

#include "core/model_operations.h"

namespace tolmarix::testing {

const ModelOperations& RecordingTable();

}  // namespace tolmarix::testing
