#pragma once
#include "model/ChannelEditCommands.h"

#include <cstdint>
#include <vector>

class cmcRecent;
class indFrameCommands;
struct indCellSettings;

// Everything the cell dispatcher reaches beyond the capsule. The application
// frame owns the parts; the dispatcher borrows them for each request.
struct indCellContext {
    ChannelEditEnv& edit;               // record commands: template image, clipboard, repack
    indFrameCommands* frame = nullptr;  // menu and command cells, check and modified calls
    indCellSettings* settings = nullptr;
    cmcRecent* recent = nullptr;
    // The identity block of the radio's last identify answer (80 bytes; empty
    // before one).
    const std::vector<uint8_t>* identity = nullptr;

    ConvEnv& Conv() const { return edit.conv; }
};
