/*
 * Keeps the tree's bank nodes in step with the image. The tree listens to the event manager for
 * its whole lifetime. EV_RefreshBankImages recomputes node images, EV_BankLabel renames the nodes
 * of one bank, and EV_BankLabelsFrom labels one bank and posts the next. A bank node is one whose
 * cell link has style St_ChBank and a parameter starting with "Bank" followed by a number.
 */
#include "app/qt/iuiTree.h"

#include "core/cmcEvMan.h"
#include "model/ImageLayout.h"
#include "model/TextConverters.h"
#include "ui/LayoutText.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <algorithm>

namespace {

constexpr std::string_view kBankStyle = "St_ChBank";

// The parameter of a bank sheet link, or none.
std::optional<std::string> BankParam(const QTreeWidgetItem* node)
{
    // A node without a cell or without link text is not a bank node.
    const cmcCellObj* cell = cuiTree::NodeCell(node);
    if (cell == nullptr || !cell->linkText) {
        return std::nullopt;
    }
    const cuiSheetLinkParts parts = SplitSheetLink(*cell->linkText);
    if (parts.style != kBankStyle) {
        return std::nullopt;
    }
    return parts.param;
}

// Skips leading spaces, then reads decimal digits. It returns -1 when no digit follows, so "12x"
// gives 12 and "x" gives -1.
int NumberFrom(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    int n = 0;
    bool any = false;
    for (char c : text) {
        // Reading stops once n exceeds kBankCount, so a long run of digits cannot overflow; the
        // caller then rejects the result as out of range.
        if (c < '0' || c > '9' || n > kBankCount) {
            break;
        }
        n = n * 10 + (c - '0');
        any = true;
    }
    return any ? n : -1;
}

}  // namespace

iuiTree::iuiTree(QWidget* panel, const cuiCommandEnv& env, std::string name, cuiImageList* images,
                 const cmcEeprom& image)
    : cuiTree(panel, env, std::move(name), images), events_(env.events), image_(image)
{
    if (events_ != nullptr) {
        events_->Listen(&iuiTree::Hear, this);
    }
}

iuiTree::~iuiTree()
{
    if (events_ != nullptr) {
        events_->Unlisten(&iuiTree::Hear, this);
    }
}

int iuiTree::NodeBank(const QTreeWidgetItem* node)
{
    const auto param = BankParam(node);
    if (!param || !layouttext::StartsWith(*param, "Bank")) {
        return -1;
    }
    // The number starts right after "Bank", so "Bank7" gives 7. Numbers outside 0 to kBankCount -
    // 1 give -1.
    const int bank = NumberFrom(std::string_view(*param).substr(4));
    return bank >= 0 && bank < kBankCount ? bank : -1;
}

void iuiTree::RefreshBankImages()
{
    if (View() == nullptr) {
        return;
    }
    for (int i = View()->topLevelItemCount() - 1; i >= 0; --i) {
        RefreshImages(View()->topLevelItem(i));
    }
}

void iuiTree::RefreshImages(QTreeWidgetItem* node)
{
    // Children are handled before their parent, so bank nodes at any depth are reached.
    for (int i = node->childCount() - 1; i >= 0; --i) {
        RefreshImages(node->child(i));
    }
    const int bank = NodeBank(node);
    if (bank < 0) {
        return;
    }
    // For example, a trunking bank with channels gets image 7, and an empty bank that is not
    // trunking gets image 4.
    const int image = kBankImage + 2 * (GetBankCorvalink(image_, bank) != 0 ? 1 : 0) + (BankSize(image_, bank) > 0 ? 1 : 0);
    // The image is set only when it differs from the current one.
    if (image != NodeImage(node)) {
        SetNodeImage(node, image);
    }
}

void iuiTree::SetBankLabel(int bank, const std::string& label)
{
    if (View() == nullptr) {
        return;
    }
    const QString text = QString::fromStdString(label);
    for (int i = 0; i < View()->topLevelItemCount(); ++i) {
        LabelNodes(View()->topLevelItem(i), bank, text);
    }
}

void iuiTree::LabelNodes(QTreeWidgetItem* node, int bank, const QString& label)
{
    for (int i = 0; i < node->childCount(); ++i) {
        LabelNodes(node->child(i), bank, label);
    }
    const auto param = BankParam(node);
    // Every matching node of the bank is labelled, at any depth; a parameter of five characters or
    // fewer is never matched.
    if (param && param->size() > 5 && NumberFrom(std::string_view(*param).substr(5)) == bank) {
        node->setText(0, label);
    }
}

void iuiTree::Hear(void* user, const cmcEvMsg& msg)
{
    static_cast<iuiTree*>(user)->HandleEvent(msg);
}

void iuiTree::HandleEvent(const cmcEvMsg& msg)
{
    switch (msg.code) {
    case EV_RefreshBankImages:
        RefreshBankImages();
        break;
    case EV_BankLabel:
        SetBankLabel(static_cast<int>(msg.value),
                     std::string(msg.payload.begin(), std::find(msg.payload.begin(), msg.payload.end(), 0)));
        break;
    case EV_BankLabelsFrom: {
        const auto first = cmcEvValue(msg.object);
        // msg.value is the last bank to label. For example, first 0 with value 2 labels banks 0, 1
        // and 2; the posted first of 3 then fails the check and ends the chain.
        if (first >= 0 && first < kBankCount && msg.value >= first) {
            const int bank = static_cast<int>(first);
            SetBankLabel(bank, BankLabelText(image_, bank));
            // One bank per pass of the queue keeps the window responsive.
            events_->Post(EV_BankLabelsFrom, cmcEvObject(first + 1), msg.value);
        }
        break;
    }
    default:
        break;
    }
}
