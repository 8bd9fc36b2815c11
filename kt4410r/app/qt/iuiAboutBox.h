#pragma once
#include <QDialog>

#include <functional>

class cmcGTex;

// The About box, shown modeless while the main form is disabled. Every
// character typed in it goes to the key listener; closing it gives the main
// form back.
class iuiAboutBox : public QDialog {
    Q_OBJECT
public:
    iuiAboutBox(cmcGTex& texts, std::function<void(char)> keyListener, std::function<void()> closed,
                QWidget* parent);
    ~iuiAboutBox() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    std::function<void(char)> keyListener_;
    std::function<void()> closed_;
    bool closedOnce_ = false;
};
