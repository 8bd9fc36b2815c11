// The channel kinds 1-4 of datCh: a 22-byte channel record, a 12-byte
// extension, the scan-list membership bitmaps and the attribute bytes that
// point at single channels.
#include "model/BitCodec.h"
#include "model/ImageLayout.h"
#include "model/datCh.h"

namespace {

uint32_t Limited(uint32_t frequency)
{
    return frequency > datCh::kMaxFrequency ? datCh::kMaxFrequency : frequency;
}

uint32_t ReadFrequency(const cmcEeprom& image, int address)
{
    const uint32_t high = image.GetWord(address) & 0x7FFFu;
    return Limited(high << 16 | image.GetWord(address + 2));
}

void WriteFrequency(cmcEeprom& image, int address, uint32_t frequency)
{
    const uint32_t f = Limited(frequency);
    image.SetWord(address, static_cast<uint16_t>(f >> 16));
    image.SetWord(address + 2, static_cast<uint16_t>(f & 0xFFFF));
}

// The PMR layout (kinds 2 and 3) keeps repeater, station and identity codes in
// the extension; the land-mobile layout (kinds 1 and 4) keeps a two-tone code
// and a 10-bit receive-code set there instead.
bool PmrLayout(int kind)
{
    return kind == LK_ChannelPmr || kind == LK_ChannelQros;
}

}  // namespace

void datCh::CodeChannel(bool encoding)
{
    cmcEeprom& im = *image;
    const int rec = area::kChannelRecords.At(index);
    const int ext = area::kChannelExtensions.At(index);
    const bool pmr = PmrLayout(kind);
    BitCodec io(im, encoding);

    if (encoding) {
        CodeChannelAttributes(true);
        if (!used) {
            rxFreq = 0;
            txFreq = 0;
        }
        WriteFrequency(im, rec, rxFreq);
        WriteFrequency(im, rec + 4, txFreq);
    } else {
        rxFreq = ReadFrequency(im, rec);
        txFreq = ReadFrequency(im, rec + 4);
        used = rxFreq != 0;
        CodeChannelAttributes(false);
    }
    io.Bit(rec, 7, inhibit);
    io.Bit(rec + 4, 7, txInhibit);

    io.Bits(rec + 20, 0, 2, freqClass);
    io.Bit(rec + 20, 4, freeFreq);
    CodeToneWords(encoding, rec + 8);
    io.Bytes(rec + 12, name);
    if (encoding) {
        SetBit(im, {rec + 20, 5}, NamePresent());
    }
    io.Bit(rec + 20, 6, narrow);

    io.Bit(ext, 7, powerSave);
    io.BitOf(ext, 6, moni, 0);
    io.Bit(ext, 5, scanListSel);
    io.Bit(ext, 4, tot);
    io.Bits(ext, 2, 2, lockout);
    io.Bits(ext, 0, 2, rfPower);
    io.Bits(ext + 1, 4, 4, log);
    io.BitOf(ext + 1, 3, moni, 1);
    io.Bit(ext + 1, 0, chMute);
    io.Bits(ext + 2, 6, 2, sel);
    io.BitOf(ext + 2, 5, moni, 3);
    io.BitOf(ext + 2, 4, moni, 2);
    io.Bit(ext + 2, 3, call);
    io.Bit(ext + 2, 2, ptt);
    io.Bits(ext + 3, 5, 2, scramble);
    io.Bit(ext + 3, 4, compander);
    io.Bit(ext + 3, 0, autoChScan);
    io.Byte(ext + 5, scramCode);
    CodeChannelScanLists(encoding);
    io.Bit(ext + 1, 1, scanInc);
    io.Byte(rec + 21, scanListNo);

    // Auto reset: the PMR layout has two bits (high = ext 2 bit 0), the
    // land-mobile layout only the low one; its bit 0 belongs to others there.
    if (pmr) {
        io.BitOf(ext + 2, 0, autoReset, 1);
    }
    io.BitOf(ext + 2, 1, autoReset, 0);

    if (pmr) {
        io.Bits(ext + 6, 0, 4, form);
        io.Bits(ext + 6, 6, 2, pos);
        io.Bits(ext + 7, 0, 7, rptCode);
        io.Bit(ext + 7, 7, rptL);
        io.Bits(ext + 8, 0, 7, stnCode);
        io.Bit(ext + 8, 7, stnL);
        io.Bits(ext + 9, 0, 7, idCode);
        io.Bit(ext + 9, 7, idL);
        io.Byte(ext + 10, rxCodes);
        if (encoding) {
            im.SetByte(ext + 11, 0);
        }
    } else if (encoding) {
        // The land-mobile layout has no form, position, repeater or identity
        // codes: they go out as the constants the decoder reports.
        SetBits(im, {ext + 6, 0, 4}, 0);
        SetBits(im, {ext + 6, 6, 2}, 0);
        im.SetByte(ext + 7, 0);
        im.SetByte(ext + 9, 0);
        im.SetByte(ext + 8, twoTone);
        im.SetWord(ext + 10, static_cast<uint16_t>(rxCodes << 6));
    } else {
        form = 0;
        stnCode = 1;
        stnL = true;
        twoTone = static_cast<uint8_t>(GetBits(im, {ext + 8, 0, 7}));
        rxCodes = static_cast<uint16_t>(im.GetWord(ext + 10) >> 6);
    }

    io.Bit(ext + 1, 2, sqlTight);
    // Signalling bits 0-2 are Qros PMR's own. They are decoded for every
    // channel kind (and kept: a Qros channel must not lose bit 0 on its next
    // edit) but written back only for kind 3.
    if (!encoding || kind == LK_ChannelQros) {
        io.BitOf(ext + 3, 3, signalling, 0);
        io.BitOf(ext + 3, 1, signalling, 1);
        io.BitOf(ext + 3, 2, signalling, 2);
    }
    io.Bits(ext + 4, 0, 4, mdcSystem);
    io.BitOf(ext + 4, 6, signalling, 7);
    io.BitOf(ext + 4, 7, signalling, 6);
    io.BitOf(ext + 3, 7, signalling, 5);
    io.BitOf(ext + 4, 5, signalling, 4);
    io.Bit(ext + 4, 4, sigDecode);
}

// Marks A, B and E are single channel numbers in common bytes; the E mark is
// only in force while the E-mark switch is set (attribute bit 3 is its inverse),
// and bit 4 is the Corvalink switch of the channel's bank.
void datCh::CodeChannelAttributes(bool encoding)
{
    cmcEeprom& im = *image;
    const int bank = BankOfChannel(im, index);
    if (encoding) {
        if (attributes & kAttrPrioA) {
            im.SetByte(addr::kPriorityChannelA, static_cast<uint8_t>(index));
        }
        if (attributes & kAttrPrioB) {
            im.SetByte(addr::kPriorityChannelB, static_cast<uint8_t>(index));
        }
        if (attributes & kAttrEMark) {
            im.SetByte(addr::kEMarkChannel, static_cast<uint8_t>(index));
        }
        SetBit(im, addr::kEMarkSwitch, (attributes & kAttrEMarkOff) == 0);
        SetBankCorvalink(im, bank, (attributes & kAttrCorvalink) != 0);
        return;
    }
    const bool eInForce = GetBit(im, addr::kEMarkSwitch);
    uint8_t a = 0;
    a |= im.GetByte(addr::kPriorityChannelA) == index ? kAttrPrioA : 0;
    a |= im.GetByte(addr::kPriorityChannelB) == index ? kAttrPrioB : 0;
    a |= im.GetByte(addr::kEMarkChannel) == index && eInForce ? kAttrEMark : 0;
    a |= eInForce ? 0 : kAttrEMarkOff;
    a |= GetBankCorvalink(im, bank) ? kAttrCorvalink : 0;
    attributes = a;
}

void datCh::CodeChannelScanLists(bool encoding)
{
    BitCodec io(*image, encoding);
    const int byteInList = index / 8;
    const int bit = 7 - index % 8;
    for (int j = 0; j < kScanListCount; ++j) {
        io.BitOf(area::kScanMembership.At(j) + byteInList, bit, scanLists, 10 - j);
    }
}
