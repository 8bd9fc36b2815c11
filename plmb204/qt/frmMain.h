#pragma once
#include "logic/BoardForm.h"
#include "logic/BoardImage.h"
#include "logic/BoardLink.h"
#include "platform/SerialPort.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;

namespace plmb204 {

class frmAbout;
class frmEstablish;
class frmTransfer;

// The programmer's one main window: every board setting as a field, the
// File, Clone, Product, Serial Port and Help menus, and the board image the
// fields are mapped to and from.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // Asks for a data file name; an empty name means the user cancelled.
    using FileChooser = std::function<QString(bool save, const QString& title)>;

    // Runs the start-up: settings file, port, product, default file.
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    BoardImage boardImage;

    int CurrentProduct() const;
    int PortNumber() const { return portNumber_; }
    const std::string& SettingsText() const { return settingsText_; }
    platform::SerialPort& Port() { return *port_; }
    bool Busy() const { return busy_; }
    void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

    BoardForm FormValues() const;
    void ShowFormValues(const BoardForm& form);
    // Form to image; shows what to mend and returns false when a field is refused.
    bool ReadGUI();
    // Image to form, then the enabling rules.
    void UpdateGUI();
    void ApplyEnablingRules();
    void Product_Config(int index, bool reportErrors);
    void Load_DefaultFile();

    // Controls, named as the board's manual names them.
    QComboBox* cmbMandown;
    QLabel* lblMandown;
    QComboBox* cmbSystemTone;
    QComboBox* cmbSystemID;
    QCheckBox* chkConventional;
    QCheckBox* chkFleetDispatch;
    QCheckBox* chkPriority;
    QCheckBox* chkEmergency;
    QCheckBox* chkClearChannel;
    QCheckBox* chkRadioKill;
    QCheckBox* chkMemorySpeed;
    QCheckBox* chkRoaming;
    QCheckBox* chkVoiceEncryption;
    QCheckBox* chkDTMFMic;
    QCheckBox* chkANI;
    QLineEdit* PrimaryCode;
    QLineEdit* SecondaryCode;
    QLineEdit* LowerBlockCode;
    QLineEdit* UpperBlockCode;
    QLineEdit* ProgAccessCode;
    std::array<QLineEdit*, kGroupCodeCount> GroupCode{};
    std::array<QLineEdit*, kGroupTagCount> GroupAlpha{};
    std::array<QLabel*, kGroupCodeCount> lblGroupRow{};
    QLabel* lblGroupCodeHeader;
    QLabel* lblGroupAlphaHeader;
    std::array<QLineEdit*, kSpeedDialCount> SpeedDial{};
    std::array<QLineEdit*, kSpeedTagCount> SpeedAlpha{};
    std::array<QCheckBox*, kSpeedDialCount> chkLock{};
    std::array<QLabel*, kSpeedDialCount> lblSpeedRow{};
    QLabel* lblTurboHeader;
    QLabel* lblSpeedNumbersHeader;
    QLabel* lblSpeedAlphaHeader;
    QLabel* lblLockHeader;
    QLabel* Label7;
    QLabel* lblProduct;

    QMenu* mnuFile;
    QMenu* mnuClone;
    QMenu* mnuProductMenu;
    QMenu* mnuSerialMenu;
    std::array<QAction*, 6> mnuProduct{};       // items 1 to 5
    std::array<QAction*, 5> mnuSerialConfig{};  // items 1 to 4

    frmTransfer* transfer;
    frmEstablish* establish;

public slots:
    void mnuFileOpen_Click();
    void mnuFileSaveAs_Click();
    void mnuFilePrintScreen_Click();
    void mnuExit_Click();
    void mnuEstablishLink_Click();
    void mnuOperRead_Click();
    void mnuOperWrite_Click();
    void mnuIncrement_Click();
    void mnuForce_Click();
    void mnuProduct_Click(int index);
    void mnuSerialConfig_Click(int index);
    void mnuHelpContents_Click();
    void mnuWeb_Click();
    void mnuAbout_Click();
    void ProgAccessCode_EditingFinished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class LinkBusy;

    // Shows the transfer dialog, runs one read or write and says "Transfer Complete" when it completed.
    TransferResult RunTransfer(bool reading, const char* status,
                               const std::function<TransferResult(BoardLink&, int)>& run);
    void BuildMenus();
    QWidget* BuildSystemFrame();
    QWidget* BuildOptionsFrame();
    QWidget* BuildGroupFrame();
    QWidget* BuildSpeedDialFrame();
    QWidget* BuildStatusFrame();
    void Form_Load();
    void CheckPortItem(int index);
    void WriteSettings(int port, int product);
    bool EnsurePortOpen();
    bool OpenPort();
    void SetBusy(bool busy);
    void Establish();
    void CommLinkError();
    void InvalidPassword();
    void ShowError(const std::string& caption, const std::string& text, bool critical);
    QString ChooseFile(bool save, const QString& title);

    std::unique_ptr<platform::SerialPort> port_;
    int portNumber_ = 1;
    std::string settingsText_;
    bool busy_ = false;
    FileChooser chooseFile_;
    frmAbout* about_ = nullptr;
};

}  // namespace plmb204
