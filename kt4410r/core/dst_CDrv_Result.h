#pragma once
#include "core/cmcBuff.h"
#include "core/cmcEeprom.h"

#include <cstdint>

// The outcome of one clone run: identify, read or write. The engine owns it
// during the run and lends it to the completion callback; a receiver copies
// what it keeps.
class dst_CDrv_Result {
public:
    static constexpr uint8_t kIdentify = 1;
    static constexpr uint8_t kRead = 2;
    static constexpr uint8_t kWrite = 3;

    uint8_t mode = 0;
    uint8_t error = 2;      // result code; 2 while the run is under way
    int modelCode = 0;      // from the identify answer, else the engine's
    int subCode = 0;
    cmcBuff identity;       // identify answer from its ninth byte on
    cmcEeprom image;        // read: the bytes received; write: the image written
    cmcBuff received;       // bit (a mod 8) of byte (a div 8): address a received
};
