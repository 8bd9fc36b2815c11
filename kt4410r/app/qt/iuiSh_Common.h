#pragma once
#include "ui/qt/cuiSheet.h"

class cmcEeprom;

// A sheet of common settings whose layout leaves out rows by model: a
// failed model condition skips the number of lines after its first blank.
class iuiSh_Common : public cuiSheet {
    Q_OBJECT
public:
    iuiSh_Common(QWidget* parent, const cuiSheetEnv& env, const cmcEeprom& image,
                 const cmcCellCapsule* templateCapsule, int preselectCellId, int preselectIndex,
                 std::string layoutName, const cuiImageList* images = nullptr);

    void RowDirective(std::string_view directive) override;

private:
    const cmcEeprom& image_;
};
