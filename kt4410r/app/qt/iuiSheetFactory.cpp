/*
 * Splits the link once and uses its parts: the style picks the sheet class, the name becomes the
 * layout name and the parameter becomes the sheet parameter. Each sheet is made without a template
 * capsule or preselection.
 */
#include "app/qt/iuiSheetFactory.h"

#include "app/qt/iuiSh_ChBank.h"
#include "app/qt/iuiSh_Common.h"
#include "ui/LayoutText.h"

std::unique_ptr<cuiSheet> iuiSheetFactory::Make(QWidget* parent, const cuiSheetEnv& env, const cmcEeprom& image,
                                                const std::string& link, const cuiImageList* images)
{
    const cuiSheetLinkParts parts = SplitSheetLink(link);
    std::unique_ptr<cuiSheet> sheet;
    if (parts.style == "St_ChBank") {
        sheet = std::make_unique<iuiSh_ChBank>(parent, env, image, nullptr, 0, 0, parts.name, images);
    } else if (parts.style == "St_Common") {
        sheet = std::make_unique<iuiSh_Common>(parent, env, image, nullptr, 0, 0, parts.name, images);
    } else {
        sheet = std::make_unique<cuiSheet>(parent, env, nullptr, 0, 0, parts.name, images);
    }
    sheet->SetLink(link);
    // SetParam is virtual, so an iuiSh_ChBank picks its bank here, after the link has been set.
    sheet->SetParam(parts.param);
    return sheet;
}
