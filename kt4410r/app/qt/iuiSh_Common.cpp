/*
 * Passes each row directive through the model condition: a failed condition is swallowed and sets
 * the lines to skip, and every other directive goes to cuiSheet.
 */
#include "app/qt/iuiSh_Common.h"

#include "app/indModelSheetRules.h"
#include "ui/LayoutText.h"

#include <algorithm>

iuiSh_Common::iuiSh_Common(QWidget* parent, const cuiSheetEnv& env, const cmcEeprom& image,
                           const cmcCellCapsule* templateCapsule, int preselectCellId, int preselectIndex,
                           std::string layoutName, const cuiImageList* images)
    : cuiSheet(parent, env, templateCapsule, preselectCellId, preselectIndex, std::move(layoutName), images),
      image_(image)
{
}

void iuiSh_Common::RowDirective(std::string_view directive)
{
    const auto holds = indModelSheetRules::CommonCondition(directive, ModelType(), image_);
    // No value means the directive is not a model condition. A failed condition without a count
    // skips no lines, but it is still not passed on, and a negative count is clamped to 0.
    if (holds && !*holds) {
        if (const auto count = layouttext::CountAfterBlank(directive)) {
            skipLines_ = std::max(*count, 0);
        }
        return;
    }
    cuiSheet::RowDirective(directive);
}
