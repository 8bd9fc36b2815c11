#pragma once
#include "logic/BoardForm.h"
#include "logic/BoardImage.h"

#include <optional>
#include <string>
#include <vector>

namespace plmb204 {

// The combo lists of the form, in their display order.
const std::vector<std::string>& MandownTexts();
const std::vector<std::string>& SystemToneTexts();
constexpr int kSystemIdMax = 31;
constexpr const char* kDefaultAccessCode = "60418";

// Form to image for the given product. Every field is checked first; on a
// field that would give a malformed word the image is left as it was and the
// returned text tells the user which field to mend. On a board without tags
// (whose tag fields take no input), a tag the product's codec cannot store
// keeps the words it had.
std::optional<std::string> ReadGUI(const BoardForm& form, int product, BoardImage& image);

// Image to form for the given product. Clears the lock marker "A" of locked
// speed dials in the image, as the form keeps the lock in its own box.
void UpdateGUI(BoardImage& image, int product, BoardForm& form);

// "0102" becomes "12": characters 2 and 4 of a digit-pair word.
void FormatData(std::string& temp);

// The primary code plus one as four digits with leading zeros; nothing once
// the code is 9999. A text that is not a number counts as 0.
std::optional<std::string> IncrementPrimaryCode(const std::string& code);

// The access-code field's rule when editing ends: anything but five
// characters becomes the default code.
std::string AccessCodeRule(const std::string& text);

// Which parts of the form take input, from the product and the two boxes
// that switch whole frames.
struct FormEnables {
    bool groupCodes = false;
    bool groupAlpha = false;
    bool speedDials = false;
    bool speedAlpha = false;  // also the lock boxes and the "Lock" header
    bool dtmfMic = false;
    bool otherOptions = false;  // voice encryption, registration, PTT ANI, mandown
};
FormEnables EnablesFor(int product, bool fleetDispatch, bool memorySpeed);

}  // namespace plmb204
