// What the library's status codes mean, for vqscan's messages.
#pragma once

namespace vqscan {

const char* StatusMeaning(int status);

}  // namespace vqscan
