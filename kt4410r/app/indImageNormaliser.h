#pragma once
#include "app/PackResult.h"
#include "core/cmcEeprom.h"
#include "model/ImageBits.h"
#include "model/ImageLayout.h"

#include <cstdint>

class datCh;

// Repairs the fields of the working image that the editor does not show, so
// that what goes into a radio or a file is always consistent: the radio header
// and hidden bits come from the template image (the model type's initial
// image, unpacked), derived bytes (start channels, key flags, bank sizes) are
// recomputed from the visible records, and every list record is decoded and
// encoded back over the template's bytes.
//
// Modes: 0 after a read or load (the caller has unpacked the image and
// repaired it already, so nothing is unpacked again here), 1 before a save or
// a clone write (packs with the system block zeroed), 2 for the clone write's
// own copy (packs with the system block's bytes).
class indImageNormaliser {
public:
    // identityLevel: byte 34 of the last radio identity; 0 when none is known.
    indImageNormaliser(cmcEeprom& image, const cmcEeprom& templ, int modelType, int identityLevel);

    // Mode 0 answers NotPacked; modes 1 and 2 the pack's result. A failed
    // result (also either image too small) means the image must not be written.
    [[nodiscard]] PackResult NormaliseImage(int mode);

private:
    // Identity levels above this have the newer scan-list type field.
    static constexpr int kNewerLevel = 17;

    uint8_t Byte(int address) const { return image_.GetByte(address); }
    void Put(int address, uint8_t value) { image_.SetByte(address, value); }
    bool Bit(ImageField field) const { return GetBit(image_, field); }
    int Bits(ImageField field) const { return GetBits(image_, field); }
    void PutBit(ImageField field, bool on) { SetBit(image_, field, on); }
    void FromTemplate(int address, int n = 1);
    void FromTemplateBits(ImageField field) { CopyBits(image_, templ_, field); }
    bool AllBlanks(int address, int n) const;
    bool NewerRadio() const;
    int ChannelsInBanks() const;
    bool LandMobileLayout() const { return modelType_ == 0 || modelType_ == 3; }

    void RadioHeader();
    void StartChannel();
    void FirstScanListAndDtmf();
    void ChannelFlagBytes();
    void BankStartChannels();
    void CommonBytes();
    void OptionBytes();
    void KeyFlags();
    void TextFlags();
    void ModelBytes();
    void FixedDisplayPairs();
    void OlderRadioDefaults();
    void BankSizes();
    void CleanComment();
    void ReencodeRecords();
    void ReencodeChannels();
    void ReencodeCodeRecords();
    void ReencodeTxCodes();
    void QrosHiddenBits();
    void NewerAreas();

    // Decodes (kind, index), takes the record's bytes from the template, and
    // encodes the decoded fields back over them.
    void Reencode(datCh& record, int kind, int index, int address, int n, int address2 = 0, int n2 = 0);

    cmcEeprom& image_;
    const cmcEeprom& templ_;
    int modelType_;
    int identityLevel_;
};
