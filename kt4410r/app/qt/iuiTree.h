#pragma once
#include "ui/qt/cuiTree.h"

class cmcEeprom;
class cmcEvMan;
struct cmcEvMsg;

// The main tree of the model: bank nodes show whether the bank is a trunking
// bank and whether it has channels, and carry the bank's label.
class iuiTree : public cuiTree {
public:
    // Bank node images.
    static constexpr int kBankImage = 4;  // + 2 for a trunking bank, + 1 with channels

    iuiTree(QWidget* panel, const cuiCommandEnv& env, std::string name, cuiImageList* images, const cmcEeprom& image);
    ~iuiTree() override;

    // The bank a node opens the sheet of; -1 for any other node.
    static int NodeBank(const QTreeWidgetItem* node);
    void RefreshBankImages();
    void SetBankLabel(int bank, const std::string& label);

private:
    static void Hear(void* user, const cmcEvMsg& msg);
    void HandleEvent(const cmcEvMsg& msg);
    void RefreshImages(QTreeWidgetItem* node);
    void LabelNodes(QTreeWidgetItem* node, int bank, const QString& label);

    cmcEvMan* events_;
    const cmcEeprom& image_;
};
