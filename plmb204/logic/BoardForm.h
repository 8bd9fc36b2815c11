#pragma once
#include "logic/AlphaTagCodec.h"

#include <array>
#include <string>

namespace plmb204 {

constexpr int kGroupCodeCount = 16;
constexpr int kSpeedDialCount = 14;
constexpr int kSpeedDialDigits = 15;

// The values of the main form's fields as plain data: the window fills this
// record from its controls and shows what the mapping writes into it. The
// initial values are the form's designed contents.
struct BoardForm {
    std::string mandown = "Disabled";
    std::string systemTone = "Carrier";
    bool conventional = false;
    bool fleetDispatch = true;
    std::string primaryCode;
    std::string secondaryCode;
    std::string lowerBlockCode;
    std::string upperBlockCode;
    std::string systemId = "0";
    bool priority = false;
    bool emergency = false;
    bool clearChannel = false;
    bool radioKill = false;
    std::string accessCode = "60418";
    bool memorySpeed = true;
    bool roaming = false;
    std::array<std::string, kGroupCodeCount> groupCodes{};
    std::array<std::string, kSpeedDialCount> speedDials{};
    std::array<bool, kSpeedDialCount> locks{};
    bool voiceEncryption = false;
    bool dtmfMic = false;
    bool ani = false;
    std::array<std::string, kGroupTagCount> groupAlpha{};
    std::array<std::string, kSpeedTagCount> speedAlpha{};

    bool operator==(const BoardForm&) const = default;
};

}  // namespace plmb204
