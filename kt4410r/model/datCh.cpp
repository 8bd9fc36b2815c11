/*
 * Decodes and encodes one list record of the image. Read clears the record, sets kind and index
 * and fills the fields, while Write encodes the fields into a target kind's slot. Code dispatches
 * on kind to a per-kind coder. Most coders build a BitCodec that either reads image bits into
 * fields or writes fields into bits, so one routine covers both directions. Decodable gates both
 * directions on a bound image of at least the working size and on a slot the kind holds.
 */
#include "model/datCh.h"

#include "model/BitCodec.h"
#include "model/ImageLayout.h"

#include <cmath>

namespace {

// Real values go into 16-bit or 8-bit image numbers truncated toward zero;
// anything outside the range (or not a number) is clamped first, so the
// conversion is always defined.
int TruncatedTo(double value, int maximum)
{
    // For example, 1234.9 gives 1234 and 70000 against maximum 0xFFFF gives 65535.
    if (!(value > 0)) {
        return 0;
    }
    if (value >= maximum) {
        return maximum;
    }
    return static_cast<int>(std::trunc(value));
}

template <std::size_t N>
bool HoldsNonBlank(const std::array<uint8_t, N>& text)
{
    // A text made only of spaces counts as blank.
    for (uint8_t c : text) {
        if (c != ' ') {
            return true;
        }
    }
    return false;
}

}  // namespace

ToneWord ToneWord::Decode(uint8_t b0, uint8_t b1)
{
    ToneWord t;
    // Bit 7 set means off and bit 6 selects DTCS. A DTCS code is bit 0 of the first byte above the
    // whole second byte: 0x41 0x0A decodes as on, normal, code 266.
    t.on = (b0 & 0x80) == 0;
    t.dtcs = (b0 & 0x40) != 0;
    if (t.dtcs) {
        t.inverted = (b0 & 0x20) != 0;
        t.dtcsCode = static_cast<uint16_t>((b0 & 0x01) << 8 | b1);
    } else {
        // In CTCSS mode only the second byte counts, as the index.
        t.ctcssIndex = b1;
    }
    return t;
}

void ToneWord::Encode(uint8_t& b0, uint8_t& b1) const
{
    // Bits 1-4 of the first byte keep their image value; every other bit is rebuilt from the
    // fields.
    uint8_t kept = b0 & 0x1E;
    if (!on) {
        kept |= 0x80;
    }
    if (dtcs) {
        kept |= 0x40;
        kept |= inverted ? 0x20 : 0;
        kept |= (dtcsCode >> 8) & 0x01;
        b1 = static_cast<uint8_t>(dtcsCode & 0xFF);
    } else {
        b1 = static_cast<uint8_t>(ctcssIndex);
    }
    b0 = kept;
}

void datCh::Clear()
{
    // The image binding survives the reset, so a cleared record can still be read or written.
    cmcEeprom* keep = image;
    *this = datCh();
    image = keep;
}

bool datCh::NamePresent() const
{
    return HoldsNonBlank(name);
}

namespace {

// Record 0 of the code records is the two-tone group row and the five-tone
// own-code row of the receive code sheets: it has its 18-byte code record and
// nothing else (no tones, periods or transmit record of a code).
bool CodeGroupRecord(int k, int i)
{
    return (k == LK_RxCode || k == LK_TwoToneCode) && i == 0;
}

}  // namespace

bool datCh::Decodable(int k, int i) const
{
    // Kind 0 and the two-tone transmit common kind are never coded. Record 0 of receive and
    // two-tone codes passes even when ListKindHolds rejects it.
    return image != nullptr && image->Size() >= kWorkingImageSize && (ListKindHolds(k, i) || CodeGroupRecord(k, i)) &&
           k != LK_None && k != LK_TwoToneTxCommon;
}

datCh& datCh::Read(int k, int i)
{
    // Clearing first means a slot that fails Decodable reads as default fields, with only kind and
    // index set.
    Clear();
    kind = static_cast<uint8_t>(k);
    index = i;
    if (Decodable(k, i)) {
        Code(false);
    }
    return *this;
}

void datCh::Write(int k, int i)
{
    index = i;
    // A kind of 0 writes to the record's own kind.
    const int target = k == 0 ? kind : k;
    if (!Decodable(target, i)) {
        return;
    }
    // The own kind is restored afterwards, so writing into another kind leaves the record
    // unchanged.
    const uint8_t own = kind;
    kind = static_cast<uint8_t>(target);  // the encoders look at the layout of the target kind
    Code(true);
    kind = own;
}

void datCh::Store()
{
    Write(kind, index);
    Reread();
}

void datCh::Code(bool encoding)
{
    switch (kind) {
    case LK_ChannelLmr:
    case LK_ChannelPmr:
    case LK_ChannelQros:
    case LK_ChannelDPmr:
        CodeChannel(encoding);
        break;
    case LK_CEdit: {
        BitCodec io(*image, encoding);
        io.Bytes(area::kUserCharacters.At(index), cEditChars);
        break;
    }
    case LK_Dtmf:
        CodeDtmf(encoding);
        break;
    case LK_Scan:
        CodeScanList(encoding);
        break;
    case LK_CTone:
        CodeToneWords(encoding, area::kToneWordPairs.At(index));
        break;
    case LK_RxCode:
        CodeCodeRecord(encoding);
        break;
    case LK_TxCode:
        CodeTxCode(encoding);
        break;
    case LK_UserTone:
        CodeUserTone(encoding);
        break;
    case LK_TwoToneCode:
        CodeCodeRecord(encoding);
        // Record 0 of the two-tone codes is the group row, with no tones, periods or transmit
        // record.
        if (!CodeGroupRecord(kind, index)) {
            CodeTwoToneExtras(encoding);
        }
        break;
    case LK_BankOp: {
        BitCodec io(*image, encoding);
        io.Bytes(area::kBankNames.At(index), name);
        break;
    }
    case LK_MskIdGroup:
        CodeIdentityGroup(encoding);
        break;
    case LK_MskCallList:
        CodeCallList(encoding);
        break;
    case LK_MskMsgStatus:
        CodeStatus(encoding);
        break;
    case LK_MskShortText:
        CodeShortText(encoding);
        break;
    case LK_DigMsgStatus:
        CodeDigitalStatus(encoding);
        break;
    case LK_MdcAlias:
        CodeAlias(encoding);
        break;
    default:
        break;
    }
}

void datCh::CodeToneWords(bool encoding, int address)
{
    if (!encoding) {
        // The receive tone takes the first two bytes and the transmit tone the next two.
        rxTone = ToneWord::Decode(image->GetByte(address), image->GetByte(address + 1));
        txTone = ToneWord::Decode(image->GetByte(address + 2), image->GetByte(address + 3));
        return;
    }
    uint8_t b[4];
    // The four bytes are read before encoding, because Encode keeps bits 1-4 of each first byte.
    image->ReadBlock(address, b, 4);
    rxTone.Encode(b[0], b[1]);
    txTone.Encode(b[2], b[3]);
    image->WriteBlock(address, b, 4);
}

void datCh::CodeDtmf(bool encoding)
{
    BitCodec io(*image, encoding);
    const int r = area::kDtmfMemories.At(index);
    io.Byte(r + 20, dtmfLength);
    for (int i = 0; i < 24; ++i) {
        // The 24 digits fill bytes r + 8 to r + 19, even digits in the high nibble, just below the
        // length byte at r + 20.
        io.Bits(r + 8 + i / 2, i % 2 == 0 ? 4 : 0, 4, dtmfDigits[static_cast<std::size_t>(i)]);
    }
    io.Bytes(r, name);
}

void datCh::CodeScanList(bool encoding)
{
    BitCodec io(*image, encoding);
    const int r = area::kScanLists.At(index);
    io.Bytes(r, name);
    io.Bits(r + 8, 0, 4, scanMode);
    io.BitOf(r + 8, 7, scanMode, 4);
    io.Bit(r + 8, 4, pwrSave);
    io.BitOf(r + 9, 6, dispText, 1);
    io.BitOf(r + 9, 7, dispText, 0);
    io.Bits(r + 10, 0, 4, scanType);
    io.Bit(r + 10, 4, cancelTalkBack);
    io.Bit(r + 10, 5, txTalkBack);
    io.Bit(r + 10, 6, txAction);
    io.Bit(r + 11, 7, cancelExtra);
    io.Bits(r + 12, 4, 4, txMode);
    io.Bits(r + 12, 0, 4, cancelMode);
    io.Bits(r + 13, 4, 4, prio1Mode);
    io.Bits(r + 13, 0, 4, prio2Mode);
    io.Byte(r + 14, txCh);
    io.Byte(r + 15, cancelCh);
    io.Byte(r + 16, prio1Ch);
    io.Byte(r + 17, prio2Ch);
}

// The 18-byte code records shared by receive codes (kind 9) and two-tone codes
// (kind 12); each kind has its own view of bytes 0-3, 12, 13 and 16.
void datCh::CodeCodeRecord(bool encoding)
{
    BitCodec io(*image, encoding);
    const int r = area::kCodeRecords.At(index);
    // Receive codes and two-tone codes read bytes 0-3, 12, 13 and 16 differently; the rest of the
    // record is common.
    const bool receive = kind == LK_RxCode;
    if (receive) {
        io.Bytes(r, rxCode, 4);
        io.Byte(r + 12, rxCode[4]);
        io.Byte(r + 13, abc);
        io.Bits(r + 14, 6, 2, aud);
        io.Bit(r + 15, 6, idDec);
        io.Bit(r + 16, 7, emerCancel);
    } else {
        io.Byte(r, groupCall);
        if (encoding) {
            // The answer flag takes a whole byte, FF or 00, and any nonzero byte reads back as
            // true.
            image->SetByte(r + 13, ans ? 0xFF : 0x00);
        } else {
            ans = image->GetByte(r + 13) != 0;
        }
    }
    io.Bytes(r + 4, name);
    io.Bits(r + 14, 0, 3, beep);
    io.Bit(r + 14, 3, sFunc);
    io.Bits(r + 14, 4, 2, scan);
    io.Bits(r + 15, 0, 2, bell);
    io.Bit(r + 15, 5, autoTx);
    io.Bit(r + 15, 7, exo);
    io.BitOf(r + 16, 4, stun, 3);
    io.BitOf(r + 16, 5, stun, 2);
    io.BitOf(r + 15, 4, stun, 1);
    io.BitOf(r + 15, 3, stun, 0);
    if (encoding) {
        // Bit 2 of byte 15 follows the name on every encode and is never read back into a field.
        SetBit(*image, {r + 15, 2}, NamePresent());
    } else {
        // commonByte comes from one shared address for receive codes and is 0 for two-tone codes.
        commonByte = receive ? image->GetByte(addr::kCodeCommonByte) : 0;
    }
}

// Two-tone code c also owns tone values above the code records and writes its
// name and type into transmit code record c - 1.
void datCh::CodeTwoToneExtras(bool encoding)
{
    BitCodec io(*image, encoding);
    const int rx = area::kTwoToneRxFreqs.At(index);
    io.Word(rx, rxFreq1st[0]);
    io.Word(rx + 2, rxFreq1st[1]);
    io.Word(rx + 4, rxFreq2nd[0]);
    io.Word(rx + 6, rxFreq2nd[1]);
    const int tx = area::kTwoToneTxFreqs.At(index);
    const int period = area::kTwoTonePeriods.At(index);
    // Code c uses transmit record c - 1; record 0 never gets here, as the group row has no extras.
    const int txRecord = area::kTxCodeRecords.At(index - 1);
    if (!encoding) {
        txFreq1st = image->GetWord(tx);
        txFreq2nd = image->GetWord(tx + 2);
        period1st = image->GetByte(period);
        period2nd = image->GetByte(period + 1);
        // codeType reads true unless the low nibble of byte 8 is 15.
        codeType = GetBits(*image, {txRecord + 8, 0, 4}) != 15;
        return;
    }
    // Encoding truncates and clamps the tones and periods, so a tone of 1234.7 is stored as 1234.
    image->SetWord(tx, static_cast<uint16_t>(TruncatedTo(txFreq1st, 0xFFFF)));
    image->SetWord(tx + 2, static_cast<uint16_t>(TruncatedTo(txFreq2nd, 0xFFFF)));
    image->SetByte(period, static_cast<uint8_t>(TruncatedTo(period1st, 0xFF)));
    image->SetByte(period + 1, static_cast<uint8_t>(TruncatedTo(period2nd, 0xFF)));
    const int slot = index - 1;
    // The high nibble holds the slot and the low nibble holds the slot or 15: code 3 writes 0x22
    // with codeType and 0x2F without.
    image->SetByte(txRecord + 8, static_cast<uint8_t>(slot << 4 | (codeType ? slot : 15)));
    for (int i = 0; i < 8; ++i) {
        image->SetByte(txRecord + i, name[static_cast<std::size_t>(i)]);
    }
    SetBit(*image, {txRecord + 9, 5}, NamePresent());
}

void datCh::CodeTxCode(bool encoding)
{
    BitCodec io(*image, encoding);
    const int r = area::kTxCodeRecords.At(index);
    io.Bytes(r, name);
    io.Bytes(area::kTxCodeBytes.At(index), txCode);
    if (encoding) {
        // inputDigit's top seven bits share byte 8 with the update flag in bit 0. Decoding masks
        // bit 0 off, so inputDigit is always even.
        SetBits(*image, {r + 8, 1, 7}, inputDigit >> 1);
    } else {
        inputDigit = image->GetByte(r + 8) & 0xFE;
        commonByte = image->GetByte(addr::kCodeCommonByte);
    }
    io.Bit(r + 8, 0, update);
    io.Bit(r + 9, 7, abcDec);
    io.Bit(r + 9, 6, abcAud);
    // Any nonzero sel encodes as selected, and a decode leaves it at 0 or 1.
    bool selected = sel != 0;
    io.InvertedBit(r + 9, 4, selected);
    sel = selected ? 1 : 0;
    if (encoding) {
        SetBit(*image, {r + 9, 5}, NamePresent());
    }
}

void datCh::CodeUserTone(bool encoding)
{
    BitCodec io(*image, encoding);
    // Each user tone has three words: the encode word, then the low and high decode bounds two
    // bytes apart.
    io.Word(area::kUserToneEncode.At(index), encode);
    io.Word(area::kUserToneDecode.At(index), decLow);
    io.Word(area::kUserToneDecode.At(index) + 2, decHigh);
}

void datCh::CodeIdentityGroup(bool encoding)
{
    BitCodec io(*image, encoding);
    const int r = area::kIdentityGroups.At(index);
    io.Word(r, address);
    io.Bytes(r + 2, name);
    io.Bits(r + 12, 0, 3, alert);
    io.Bit(r + 12, 3, sFunc);
    io.Bits(r + 13, 0, 2, bell);
    if (encoding) {
        SetBit(*image, {r + 13, 2}, NamePresent());
    }
}

void datCh::CodeCallList(bool encoding)
{
    BitCodec io(*image, encoding);
    const int digits = area::kCallListDigits.At(index);
    if (encoding) {
        // A number that was not decimal in the image goes back as it came (FF FF),
        // never as the digits of 65,535 mod 10,000.
        if (address == kBcdNotDecimal) {
            for (int i = 0; i < 4; ++i) {
                image->SetByte(digits + i, 0xFF);
            }
        } else {
            // The number is written as four bytes of decimal digits at the digits table.
            BcdWordPut(*image, digits, address, 4);
        }
    } else {
        address = static_cast<uint16_t>(BcdWordAt(*image, digits));
    }
    const int r = area::kCallListRecords.At(index);
    io.Bytes(r, name);
    if (encoding) {
        // As with transmit codes, bit 0 of byte 8 is the update flag and digit keeps only the even
        // top bits.
        SetBits(*image, {r + 8, 1, 7}, digit >> 1);
    } else {
        digit = image->GetByte(r + 8) & 0xFE;
    }
    io.Bit(r + 8, 0, update);
    bool selected = sel != 0;
    io.InvertedBit(r + 9, 4, selected);
    sel = selected ? 1 : 0;
    if (encoding) {
        SetBit(*image, {r + 9, 5}, NamePresent());
    }
}

void datCh::CodeStatus(bool encoding)
{
    BitCodec io(*image, encoding);
    const int first = area::kStatusFirst.At(index);
    io.Bytes(first, name);
    io.Bits(first + 8, 0, 4, beep);
    io.Bit(first + 8, 6, sFunc);
    io.Bit(first + 8, 7, autoOn);
    const int second = area::kStatusSecond.At(index);
    // The second table holds the second text, with its flags in the byte after it.
    io.Bytes(second, text2);
    io.Bit(second + 8, 0, priority);
    io.Bit(second + 8, 1, selection);
}

void datCh::CodeShortText(bool encoding)
{
    BitCodec io(*image, encoding);
    io.Bytes(area::kShortTexts.At(index), name);
    // The selection flag is kept in its own table, apart from the text.
    io.Bit(area::kShortTextFlags.At(index), 1, selection);
}

void datCh::CodeDigitalStatus(bool encoding)
{
    BitCodec io(*image, encoding);
    const int first = area::kDigitalStatusFirst.At(index);
    io.Bytes(first, textRx);
    // The beep nibble follows the received text at offset 16, and the selection bit sits at the
    // same offset after the transmit text.
    io.Bits(first + 16, 0, 4, beep);
    const int second = area::kDigitalStatusSecond.At(index);
    io.Bytes(second, textTx);
    io.Bit(second + 16, 1, selection);
}

void datCh::CodeAlias(bool encoding)
{
    BitCodec io(*image, encoding);
    const int r = area::kAliases.At(index);
    io.Bytes(r, name);
    // The 16-bit id follows the eight name bytes, and the beep type is the low nibble of the next
    // byte.
    io.Word(r + 8, id);
    io.Bits(r + 10, 0, 4, beepType);
}
