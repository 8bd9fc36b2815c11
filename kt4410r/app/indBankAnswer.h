#pragma once

class cmcEeprom;
class cmcEvMan;
struct cmcEvMsg;

// Answers the channel cells' bank question (EV_AskBank) with one bank and its
// first channel for as long as it lives, so that the cells of a sheet that
// lists a bank's channels show that bank's channels. The bank's size and first
// channel are read from the image each time it is asked.
class indBankAnswer {
public:
    indBankAnswer(cmcEvMan* events, const cmcEeprom& image, int bank);
    ~indBankAnswer();
    indBankAnswer(const indBankAnswer&) = delete;
    indBankAnswer& operator=(const indBankAnswer&) = delete;

    void SetBank(int bank) { bank_ = bank; }
    int Bank() const { return bank_; }
    int FirstChannel() const;
    int ChannelCount() const;

private:
    static void Hear(void* user, const cmcEvMsg& msg);

    cmcEvMan* events_;
    const cmcEeprom& image_;
    int bank_;
};
