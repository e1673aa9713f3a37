#include "drivers/a6/a6_settings.h"

#include "drivers/ptw5/ptw5_settings.h"

namespace tolmarix::a6 {

int ReadPixelDataSize(ptw5::Ptw5State& s, int32_t& bits) {
    bits = 0;
    return ptw5::GetPixelDataSize(s, bits);
}

}  // namespace tolmarix::a6
