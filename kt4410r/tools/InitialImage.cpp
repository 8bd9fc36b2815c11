#include "tools/InitialImage.h"

#include "app/indImageNormaliser.h"
#include "app/indRadioLayout.h"
#include "model/ImageLayout.h"
#include "platform/FatalError.h"

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Blanks(size_t n)
{
    return Bytes(n, ' ');
}

Bytes Zeros(size_t n)
{
    return Bytes(n, 0);
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// A tone word that is switched off: bit 7 of its first byte set.
const Bytes kToneOff = {0x80, 0x00};

// One record repeated over an area.
struct AreaDefault {
    int address;
    int records;
    Bytes record;
};

// Every working area that the radio layout carries, with the record each of
// its records starts as. Areas not listed stay zero.
std::vector<AreaDefault> WorkingDefaults()
{
    return {
        // Channel: no frequency, both tones off, blank name.
        {area::kChannelRecords.base, kChannelCount, Join({Zeros(8), kToneOff, kToneOff, Blanks(8), Zeros(2)})},
        // Channel extension: every option off.
        {area::kChannelExtensions.base, kChannelCount, Zeros(area::kChannelExtensions.stride)},
        // The conventional, trunking and digital keys with no function, the
        // option keys on "E".
        {addr::kKeyFunctions, 1, Join({Blanks(3 * addr::kKeysPerSet), Bytes{'E', 'E', 'E'}, Zeros(5)})},
        // Beep volume follows the volume control.
        {addr::kSetModeBeep, 1, Bytes{0x40}},
        // Call-list digits: not decimal, so no address.
        {area::kCallListDigits.base, 32, Bytes(4, 0xFF)},
        {area::kShortTexts.base, 8, Blanks(8)},
        // The two 16-byte comment texts.
        {addr::kComments, 2, Blanks(addr::kCommentLength)},
        {area::kBankNames.base, kBankCount, Blanks(8)},
        {area::kToneWordPairs.base, 9, Join({kToneOff, kToneOff})},
        // Scan list: blank name, scan type 0, byte 10 bit 7 marks the record as converted.
        {area::kScanLists.base, kScanListCount, Join({Blanks(8), Zeros(2), Bytes{0x80}, Zeros(7)})},
        {area::kDtmfMemories.base, 8, Join({Blanks(8), Zeros(13)})},
        {area::kTxCodeRecords.base, 32, Join({Blanks(8), Zeros(2)})},
        {area::kCodeRecords.base, 11, Join({Zeros(4), Blanks(8), Zeros(6)})},
        // Data level 1: never locked as newer data.
        {addr::kDataLevel, 1, Join({Bytes{1}, Zeros(7)})},
        {addr::kOpeningText, 2, Blanks(addr::kDisplayTextLength)},
        {area::kCallListRecords.base, 32, Join({Blanks(8), Zeros(2)})},
        {area::kIdentityGroups.base, 8, Join({Zeros(2), Blanks(8), Zeros(6)})},
        {area::kStatusSecond.base, 24, Join({Blanks(8), Zeros(4)})},
        {area::kStatusFirst.base, 24, Join({Blanks(8), Zeros(4)})},
        {area::kDigitalStatusSecond.base, 32, Join({Blanks(16), Zeros(4)})},
        {area::kDigitalStatusFirst.base, 32, Join({Blanks(16), Zeros(4)})},
        {area::kAliases.base, 5, Join({Blanks(8), Zeros(4)})},
    };
}

constexpr int kTwoToneCodes = 10;

// The model type as the model-type bits, counted from the most significant
// bit: bit 0 land-mobile, bit 1 PMR, bit 2 Qros PMR, bit 5 digital PMR446.
uint8_t ModelTypeByte(int modelType)
{
    static constexpr uint8_t kBits[InitialImage::kModelTypes] = {0x80, 0x40, 0x20, 0x04};
    return kBits[modelType];
}

// Qros addressing of a new document: addresses 0-99 are individual ones,
// 100-4095 group addresses. The radio's own address (identity group 1), the
// killer address and both fixed base addresses are individual; groups 2-8
// take the first group addresses. A new document thereby passes the data
// check that a write to the radio asks for.
constexpr int kQrosIndividualAddresses = 100;
constexpr int kQrosOwnAddress = 1;
constexpr int kQrosBaseAddress = 0;

void WriteQrosAddresses(cmcEeprom& image)
{
    image.SetWord(addr::kQrosAddressCount, kQrosIndividualAddresses);
    image.SetWord(addr::kQrosKillerAddress, kQrosBaseAddress);
    image.SetWord(addr::kQrosStatusBase, kQrosBaseAddress);
    image.SetWord(addr::kQrosPositionBase, kQrosBaseAddress);
    for (int group = 0; group <= area::kIdentityGroups.last; ++group) {
        const int address = group == 0 ? kQrosOwnAddress : kQrosIndividualAddresses + group - 1;
        image.SetWord(area::kIdentityGroups.At(group), static_cast<uint16_t>(address));
    }
}

// Battery thresholds, one byte each at 10/255 V a step, from the first level
// down; each keeps the distance to its neighbours that its cell demands.
constexpr uint8_t kBatteryThresholds[addr::kBatteryThresholdCount] = {
    190, 181, 170,  // normal battery: 7.45 V, 7.10 V, 6.67 V
    190, 163, 153,  // low battery: 7.45 V, 6.39 V, 6.00 V
    180, 166,       // dry battery: 7.06 V, 6.51 V
};

void WriteBatteryThresholds(cmcEeprom& image)
{
    image.WriteBlock(addr::kBatteryThresholds, kBatteryThresholds, addr::kBatteryThresholdCount);
}

// Settings whose cells allow no 0, each with a value inside its cell's range.
struct BoundedSetting {
    int address;
    Bytes value;
};
const BoundedSetting kBoundedSettings[] = {
    // Qros call, message and reply attempts (1-8), three each, and the
    // man-down alarm's repeat cycles (1-8), three.
    {addr::kQrosAttempts, {3, 3, 3, 3}},
    // Qros acknowledge wait (0.01-2.55 s in hundredths): 1.00 s.
    {addr::kQrosAcknowledgeWait, {100}},
    // Qros position report interval (30-3570 s in half minutes): 1 minute.
    {addr::kQrosPositionInterval, {2}},
    // The low and high beep tones (400-3000 Hz, in tenths of a hertz, big
    // endian): 800 Hz and 1600 Hz.
    {addr::kBeepToneLow, {0x1F, 0x40, 0x3E, 0x80}},
    // The maker's DTCS decode setting (12-23, stored minus 11): 12.
    {addr::kDtcsDecodeSetting, {1}},
};

void WriteBoundedSettings(cmcEeprom& image)
{
    for (const BoundedSetting& s : kBoundedSettings) {
        image.WriteBlock(s.address, s.value.data(), static_cast<int>(s.value.size()));
    }
}

}  // namespace

void InitialImage::WriteRadioHeader(cmcEeprom& image)
{
    image.SetWord(addr::kModelCode, kModelCode);
    image.SetByte(addr::kLayoutVersion, 1);
    image.WriteBlock(addr::kHeaderMarker, reinterpret_cast<const uint8_t*>(indRadioLayout::kEndMarker),
                     indRadioLayout::kEndMarkerLength);
    image.SetByte(addr::kMapRevision, kMapRevision);
    image.SetWord(addr::kModelCodeCopy, kModelCode);
}

void InitialImage::WriteWorkingDefaults(cmcEeprom& image, int modelType)
{
    for (const AreaDefault& area : WorkingDefaults()) {
        const int size = static_cast<int>(area.record.size());
        for (int r = 0; r < area.records; ++r) {
            image.WriteBlock(area.address + r * size, area.record.data(), size);
        }
    }
    // Transmit code records 0-9 carry the number of the two-tone code that
    // follows them in their high nibble; 15 in the low nibble: no code type.
    for (int c = 0; c < kTwoToneCodes; ++c) {
        image.SetByte(area::kTxCodeRecords.At(c) + 8, static_cast<uint8_t>((c << 4) | 0x0F));
    }
    // One unused channel in bank 0 and no other: every bank can take new
    // channels. The file keeps one channel because new channels are made from
    // the first channel record packed in it (a file without channels would
    // hand them the bytes of the next block).
    SetBankSize(image, 0, 1);
    WriteQrosAddresses(image);
    image.SetByte(addr::kModelTypeBits, ModelTypeByte(modelType));
}

cmcEeprom InitialImage::Build(int modelType)
{
    if (modelType < 0 || modelType >= kModelTypes) {
        platform::Fatal("Unknown model type " + std::to_string(modelType) + ".");
    }
    cmcEeprom image;
    image.Resize(indRadioLayout::kImageSize);
    WriteRadioHeader(image);
    WriteBatteryThresholds(image);
    WriteWorkingDefaults(image, modelType);
    WriteBoundedSettings(image);
    // Normalised over itself, so that every derived byte agrees with the
    // defaults and the image is its own normal form; this also packs it.
    const cmcEeprom defaults = image;
    if (PackFailed(indImageNormaliser(image, defaults, modelType, 0).NormaliseImage(1))) {
        platform::Fatal("The default image does not fit the radio memory.");
    }
    return image;
}

std::string InitialImage::FileName(int modelType)
{
    static const char* const kNames[kModelTypes] = {"KT4410R_Lmr.zqf", "KT4410R_Pmr.zqf", "KT4410R_QrosPmr.zqf",
                                                    "KT4410R_DPmr446.zqf"};
    return modelType >= 0 && modelType < kModelTypes ? kNames[modelType] : std::string();
}
