/*
 * Keeps the clone write address list as comma-terminated hex ranges.
 */
#include "link/clsCmcRadio.h"

#include <cstdio>

namespace kt4411r {
namespace {

std::string Hex4(int32_t address)
{
    char buf[16];
    // Keeps the low 16 bits, so 0x12345 gives "2345".
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(address) & 0xFFFFu);
    return buf;
}

}  // namespace

void clsCmcRadio::cloneWriteAdrList_Add(int32_t first, int32_t last)
{
    writeList_ += Hex4(first) + "-" + Hex4(last) + ",";
}

}  // namespace kt4411r
