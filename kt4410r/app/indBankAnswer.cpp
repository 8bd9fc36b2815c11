/*
 * Registers itself with the event manager for its whole life and answers each EV_AskBank with its
 * bank number and that bank's first channel.
 */
#include "app/indBankAnswer.h"

#include "core/cmcEvMan.h"
#include "model/ImageLayout.h"

indBankAnswer::indBankAnswer(cmcEvMan* events, const cmcEeprom& image, int bank)
    : events_(events), image_(image), bank_(bank)
{
    if (events_ != nullptr) {
        events_->Listen(&indBankAnswer::Hear, this);
    }
}

indBankAnswer::~indBankAnswer()
{
    if (events_ != nullptr) {
        // Unlistening here keeps the manager from calling Hear on a freed object.
        events_->Unlisten(&indBankAnswer::Hear, this);
    }
}

int indBankAnswer::FirstChannel() const
{
    return BankFirstChannel(image_, bank_);
}

int indBankAnswer::ChannelCount() const
{
    return BankSize(image_, bank_);
}

void indBankAnswer::Hear(void* user, const cmcEvMsg& msg)
{
    auto* self = static_cast<indBankAnswer*>(user);
    if (msg.code == EV_AskBank) {
        self->events_->Answer(self->bank_, cmcEvObject(self->FirstChannel()));
    }
}
