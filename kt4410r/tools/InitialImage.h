#pragma once
#include "core/cmcEeprom.h"

#include <string>

// The default image of each model type, shipped as the model's initial file.
// The working areas are filled with the declared defaults below and packed
// into the radio layout, so the file holds what a freshly reset radio of that
// model type would: no channel in use, blank names, tones off, the scan lists
// in their converted form.
class InitialImage {
public:
    static constexpr int kModelTypes = 4;
    static constexpr int kModelCode = 0x2926;
    static constexpr int kSubCode = 0;
    static constexpr int kMapRevision = 6;

    // The whole 45,100-byte image of a model type 0-3, packed.
    static cmcEeprom Build(int modelType);

    // The file name the overlay's initial-file list gives the model type.
    static std::string FileName(int modelType);

private:
    static void WriteRadioHeader(cmcEeprom& image);
    static void WriteWorkingDefaults(cmcEeprom& image, int modelType);
};
