#pragma once
#include "core/cmcEeprom.h"

#include <array>
#include <cstddef>
#include <cstdint>

// A continuous-tone setting as two image bytes b0 b1: b0 bit 7 clear = on,
// bit 6 = digital code; a digital code keeps bit 5 = inverted and a 9-bit code
// (b0 bit 0 high, b1 low); an analogue tone keeps its table index in b1. Bits
// 1-4 of b0 belong to others and are never touched.
struct ToneWord {
    bool on = false;
    bool dtcs = false;
    bool inverted = false;
    uint16_t ctcssIndex = 0;
    uint16_t dtcsCode = 0;

    static ToneWord Decode(uint8_t b0, uint8_t b1);
    // Writes the tone into b0 and b1, keeping b0's bits 1-4.
    void Encode(uint8_t& b0, uint8_t& b1) const;
    bool operator==(const ToneWord&) const = default;
};

// One record of any list kind of the working image, decoded into fields. A cell
// handler reads record (kind, index), changes fields and stores it back; the
// encoders change only the record's own bits, every other bit of a byte they
// touch keeps its value. Each kind fills only its own fields.
//
// An index outside the kind's range (ListKindFirst..ListKindLast), a kind
// without a record (0, 13, above 20) and a record without an image decode to a
// cleared record and encode nothing.
class datCh {
public:
    datCh() = default;
    explicit datCh(cmcEeprom* boundImage) : image(boundImage) {}
    virtual ~datCh() = default;
    datCh(const datCh&) = default;
    datCh& operator=(const datCh&) = default;

    // Every field 0, then used = 1; the image binding stays.
    void Clear();
    void Bind(cmcEeprom* newImage) { image = newImage; }
    // Clears, sets kind and index, decodes.
    datCh& Read(int kind, int index);
    // Encodes the fields at (kind, index); kind 0 means the record's own kind.
    // Sets the record's index, not its kind.
    void Write(int kind, int index);
    void Reread() { Read(kind, index); }
    // Write at the record's own kind and index, then Reread: how every edit
    // reaches the image.
    void Store();

    // Field by field, the bound image included.
    bool operator==(const datCh&) const = default;

    // Whether name holds a byte other than the blank character (a zero byte
    // counts as something).
    bool NamePresent() const;

    // Common.
    uint8_t kind = 0;
    int index = 0;
    cmcEeprom* image = nullptr;
    bool used = true;
    std::array<uint8_t, 8> name{};
    std::array<uint8_t, 8> text2{};
    std::array<uint8_t, 16> textRx{};
    std::array<uint8_t, 16> textTx{};

    // Channels (kinds 1-4).
    bool inhibit = false;
    uint32_t rxFreq = 0;
    bool txInhibit = false;
    uint32_t txFreq = 0;
    ToneWord rxTone;
    ToneWord txTone;
    uint8_t freqClass = 0;
    bool freeFreq = false;
    bool narrow = false;
    uint8_t scanListNo = 0;
    bool powerSave = false;
    bool scanListSel = false;
    bool tot = false;
    uint8_t lockout = 0;
    uint8_t rfPower = 0;
    uint8_t moni = 0;
    uint8_t log = 0;
    bool sqlTight = false;
    bool scanInc = false;
    bool chMute = false;
    uint8_t autoReset = 0;
    uint8_t sel = 0;  // channels: 2 bits; kinds 10 and 16: 1 bit
    bool call = false;
    bool ptt = false;
    uint8_t signalling = 0;
    bool compander = false;
    uint8_t scramble = 0;
    bool autoChScan = false;
    bool sigDecode = false;
    uint8_t mdcSystem = 0;
    uint8_t scramCode = 0;
    uint8_t form = 0;
    uint8_t pos = 0;
    uint8_t rptCode = 0;
    bool rptL = false;
    uint8_t stnCode = 0;
    bool stnL = false;
    uint8_t idCode = 0;
    bool idL = false;
    uint8_t twoTone = 0;
    uint16_t rxCodes = 0;
    uint16_t scanLists = 0;   // bit (10 - j): member of scan list j
    uint8_t attributes = 0;   // see kAttr* below

    // Kind 5.
    std::array<uint8_t, 2> cEditChars{};

    // Kind 6.
    std::array<uint8_t, 24> dtmfDigits{};
    uint8_t dtmfLength = 0;

    // Kind 7.
    uint8_t scanMode = 0;  // bits 3-0 the mode, bit 4 the mode flag
    uint8_t dispText = 0;
    bool pwrSave = false;
    uint8_t scanType = 0;
    uint8_t prio1Mode = 0;
    uint8_t prio1Ch = 0;
    uint8_t prio2Mode = 0;
    uint8_t prio2Ch = 0;
    uint8_t txMode = 0;
    uint8_t txCh = 0;
    uint8_t cancelMode = 0;
    uint8_t cancelCh = 0;
    bool txTalkBack = false;
    bool txAction = false;
    bool cancelExtra = false;
    bool cancelTalkBack = false;

    // Kinds 9 and 12 (code records), 10 (transmit codes).
    std::array<uint8_t, 5> rxCode{};
    bool idDec = false;
    uint8_t bell = 0;
    bool emerCancel = false;
    uint8_t abc = 0;
    bool ans = false;
    bool exo = false;
    uint8_t beep = 0;
    bool autoTx = false;
    uint8_t aud = 0;
    uint8_t stun = 0;
    uint8_t scan = 0;
    bool sFunc = false;
    uint8_t commonByte = 0;
    uint8_t groupCall = 0;
    std::array<uint16_t, 2> rxFreq1st{};
    std::array<uint16_t, 2> rxFreq2nd{};
    double txFreq1st = 0;
    double txFreq2nd = 0;
    double period1st = 0;
    double period2nd = 0;
    bool codeType = false;
    std::array<uint8_t, 4> txCode{};
    uint8_t inputDigit = 0;  // kept in place: bits 7-1 of its byte
    bool update = false;
    bool abcDec = false;
    bool abcAud = false;

    // Kind 11.
    uint16_t encode = 0;
    uint16_t decLow = 0;
    uint16_t decHigh = 0;

    // Kinds 15 and 16.
    uint16_t address = 0;
    uint8_t alert = 0;
    uint8_t digit = 0;  // kept in place: bits 7-1 of its byte

    // Kinds 17-20.
    bool autoOn = false;
    bool priority = false;
    bool selection = false;
    uint16_t id = 0;
    uint8_t beepType = 0;

    // Channel attribute bits.
    static constexpr uint8_t kAttrPrioA = 0x01;
    static constexpr uint8_t kAttrPrioB = 0x02;
    static constexpr uint8_t kAttrEMark = 0x04;
    static constexpr uint8_t kAttrEMarkOff = 0x08;
    static constexpr uint8_t kAttrCorvalink = 0x10;

    static constexpr uint32_t kMaxFrequency = 799999950;

private:
    void Code(bool encoding);
    void CodeChannel(bool encoding);
    void CodeChannelAttributes(bool encoding);
    void CodeChannelScanLists(bool encoding);
    void CodeDtmf(bool encoding);
    void CodeScanList(bool encoding);
    void CodeToneWords(bool encoding, int address);
    void CodeCodeRecord(bool encoding);
    void CodeTwoToneExtras(bool encoding);
    void CodeTxCode(bool encoding);
    void CodeUserTone(bool encoding);
    void CodeIdentityGroup(bool encoding);
    void CodeCallList(bool encoding);
    void CodeStatus(bool encoding);
    void CodeShortText(bool encoding);
    void CodeDigitalStatus(bool encoding);
    void CodeAlias(bool encoding);
    bool Decodable(int kind, int index) const;
};
