#pragma once
#include <string_view>

class cmcCellCapsule;
class cmcEeprom;
class datCh;
struct ConvEnv;

// Converters of channel records: frequencies, continuous tones and the
// channel references of scan lists. They change the record only; the caller
// stores it when they return 1.

// The receive or transmit frequency. A typed frequency is snapped to the
// channel raster; a refused one leaves the record alone. Typing a receive
// frequency into an unused channel puts it in use with both frequencies.
int FreqConv(ConvEnv& env, cmcCellCapsule& c, datCh& ch, bool transmitCell);
// The same for model type 3, whose frequencies are also picked from the
// fixed-channel list (or typed freely after its free-entry row).
int Freq446Conv(ConvEnv& env, cmcCellCapsule& c, datCh& ch, bool transmitCell);

// The receive or transmit tone: CTCSS from the tone list, or a DTCS code typed
// as three octal digits with "I" (inverted) or "N".
int ToneConv(ConvEnv& env, cmcCellCapsule& c, datCh& ch, bool transmitCell);

enum class ScanRef { Priority1, Priority2, Transmit };
// A scan list's priority or transmit channel: its mode from the mode list,
// and for mode 5 a fixed channel picked by bank and channel.
int ScanChannelRefConv(ConvEnv& env, cmcCellCapsule& c, datCh& list, ScanRef which);

// The channel list kind of the model type being edited: 2, 3 or 4 for model
// types 1-3, and the land-mobile kind 1 for any other.
int CurrentChannelKind(const ConvEnv& env);

// Channels 0-127 in use.
int CountActualChannels(const cmcEeprom& image);
// Channels in use among 4g .. 4g + 3 for g 0-7; -1 for another g.
int CountUsedChannelsOfFour(const cmcEeprom& image, int g);
// Channels in use among first..last; -1 when either lies outside 0-127 or
// last < first.
int CountUsedChannels(const cmcEeprom& image, int first, int last);
