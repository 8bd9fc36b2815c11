#pragma once
#include <QDialog>

#include <functional>
#include <string>

class QLineEdit;
class cmcGTex;

// The COM port number dialog. OK hands the typed text to accept, which stores
// a good number (true) or shows why it refused it (false, the dialog stays
// open with the focus back on the edit).
class iuiPortDialog : public QDialog {
    Q_OBJECT
public:
    iuiPortDialog(cmcGTex& texts, int current, std::function<bool(const std::string&)> accept, QWidget* parent);

    QLineEdit* Edit() const { return edit_; }
    void TryAccept();

private:
    QLineEdit* edit_ = nullptr;
    std::function<bool(const std::string&)> accept_;
};
