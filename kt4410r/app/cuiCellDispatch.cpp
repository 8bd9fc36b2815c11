/*
 * Builds the cells' environment once; each request goes to a new indActiveCell over the standard
 * cell table.
 */
#include "app/cuiCellDispatch.h"

#include "core/cmcGTex.h"
#include "model/indCellTable.h"

// Each member is built from ones declared before it in the header: markup from names, conv from
// lists, markup and the relay, and context from edit and the commands. The declaration order must
// therefore stay as it is.
cuiCellDispatch::cuiCellDispatch(const cuiCellEnv& env, std::unique_ptr<indFrameCommands> commands,
                                 std::function<bool(const cmcEeprom& before)> repack)
    : texts_(env.texts), markup_(names_, env.texts), lists_(markup_, env.texts),
      conv_{env.texts, lists_, markup_, windowsRelay_, &env.events, &env.working, 0, nullptr},
      edit_{conv_, env.templateImage, clipboard_, std::move(repack)}, commands_(std::move(commands)),
      context_{edit_, commands_.get(), &env.settings, &env.recent, &env.identity}
{
}

void cuiCellDispatch::LoadGlyphs()
{
    glyphs_ = std::make_unique<Segchar>(texts_);
    conv_.glyphs = glyphs_.get();
}

uint8_t cuiCellDispatch::Dispatch(cmcCellCapsule& capsule, bool notify)
{
    indActiveCell dispatcher(context_, indCellTable::Standard());
    return dispatcher.Handle(capsule, notify);
}

CellHandler cuiCellDispatch::Dispatcher()
{
    return [this](cmcCellCapsule& capsule) { return Dispatch(capsule, false); };
}
