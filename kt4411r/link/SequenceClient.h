#pragma once
#include <cstdint>
#include <string>

namespace kt4411r {

class clsCmcZqf3Sequence;

// What the sequencer needs of the shell and the adjustment model.
class SequenceClient {
public:
    virtual ~SequenceClient() = default;
    // Shows the link error box; resets the adjustment model and so the sequencer.
    virtual void MsgBoxCloneErr(clsCmcZqf3Sequence& sequence) = 0;
    virtual bool CheckSubNameLegal(const std::string& subCode) = 0;
    virtual void SetDigitalOption(int16_t value) = 0;
};

}  // namespace kt4411r
