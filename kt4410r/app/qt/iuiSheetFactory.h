#pragma once
#include <memory>
#include <string>

class QWidget;
class cmcEeprom;
class cuiImageList;
class cuiSheet;
struct cuiSheetEnv;

// Makes the sheet a link "[Style]Name,parameters" opens: the bank channel
// sheet for "St_ChBank", the common settings sheet for "St_Common", a plain
// sheet otherwise. Link and parameter are set; the caller builds it.
class iuiSheetFactory {
public:
    static std::unique_ptr<cuiSheet> Make(QWidget* parent, const cuiSheetEnv& env, const cmcEeprom& image,
                                          const std::string& link, const cuiImageList* images);
};
