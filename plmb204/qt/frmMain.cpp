/*
 * Holds the programmer's main window. It builds every control from the board constants, keeps the
 * serial port, the chosen port number and the product's serial settings text, and maps the fields
 * to and from the shared board image. File commands move that image to and from data files. Clone
 * commands run one link operation at a time under a LinkBusy guard, which disables the menus and
 * form while a transfer owns the port. Product and port changes reopen the port and are saved to
 * the settings file.
 */
#include "qt/frmMain.h"

#include "logic/BoardDataFile.h"
#include "logic/BoardFormMapping.h"
#include "logic/BoardProduct.h"
#include "logic/BoardSettings.h"
#include "platform/Clock.h"
#include "platform/MessageBoxService.h"
#include "qt/frmAbout.h"
#include "qt/frmEstablish.h"
#include "qt/frmTransfer.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

namespace plmb204 {

// Holds the window in its link state for one operation: the commands that
// could start a second transfer or move the port are off and the pointer is
// busy; every way out (done, error, cancel) puts both back and hides the
// transfer dialog.
class LinkBusy {
public:
    // Any window state set here is undone by the destructor, so one guard must cover exactly one
    // operation.
    explicit LinkBusy(frmMain& window) : window_(window)
    {
        window_.SetBusy(true);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~LinkBusy()
    {
        // Runs first, so a cursor already restored by RestoreCursor is not popped twice; the
        // override cursor is a stack, and an extra restore would pop a cursor the guard never
        // pushed.
        RestoreCursor();
        window_.transfer->hide();
        window_.SetBusy(false);
    }
    void RestoreCursor()
    {
        // The flag makes a second call do nothing. RunTransfer uses this to drop the wait cursor
        // before its completion pause while the guard still holds the window busy.
        if (cursor_) {
            QApplication::restoreOverrideCursor();
            cursor_ = false;
        }
    }
    // Copies are refused so that exactly one destructor undoes the busy state and the cursor.
    LinkBusy(const LinkBusy&) = delete;
    LinkBusy& operator=(const LinkBusy&) = delete;

private:
    frmMain& window_;
    bool cursor_ = true;
};

namespace {

constexpr const char* kCaption = "PL-MB204 - 3G QUIL Logic Board Programmer";
constexpr const char* kHelpFile = "QB318.html";
constexpr const char* kPrintFile = "PLMB204 Screen.pdf";
// Milliseconds the notice is held on screen. The event loop is blocked for that time.
constexpr uint32_t kEstablishShowMs = 1800;
constexpr uint32_t kCompleteShowMs = 1200;

// The mask's '0' places accept digits, and ";_" shows unfilled places as underscores. The width
// measures the mask with each '0' as 'W', a wide letter, plus padding; "0000" is measured as
// "WWWW".
QLineEdit* CodeField(const char* mask, const char* hint, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setInputMask(QString(mask) + ";_");
    field->setToolTip(hint);
    const int width = field->fontMetrics().horizontalAdvance(QString(mask).replace('0', 'W')) + 16;
    field->setFixedWidth(width);
    return field;
}

// Upper-cases a to z as they are typed; other characters stay.
void UpperCaseAsTyped(QLineEdit* field)
{
    // textEdited fires only for the user's typing, not for setText, so the setText below does not
    // call this lambda again.
    QObject::connect(field, &QLineEdit::textEdited, field, [field](const QString& text) {
        const QString upper = QString::fromStdString(TagToUpper(text.toStdString()));
        if (upper != text) {
            // setText puts the cursor at the end, so the position is saved and put back; typing in
            // the middle of a tag keeps its place.
            const int cursor = field->cursorPosition();
            field->setText(upper);
            field->setCursorPosition(cursor);
        }
    });
}

QLineEdit* TagField(QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    // Width fits ten wide letters, matching the tooltip's limit of ten characters.
    field->setMaxLength(kTagLength);
    field->setToolTip("Enter up to 10 AlphaNumeric Characters");
    field->setFixedWidth(field->fontMetrics().horizontalAdvance("WWWWWWWWWW") + 16);
    UpperCaseAsTyped(field);
    return field;
}

// The typed characters of a masked field, without the prompt.
std::string Typed(const QLineEdit* field)
{
    // Drops the '_' prompts and any spaces: a primary code field showing "12__" gives "12", and an
    // untouched field gives an empty string.
    std::string text = field->text().toStdString();
    std::erase_if(text, [](char c) { return c == '_' || c == ' '; });
    return text;
}

void SetCombo(QComboBox* combo, const std::string& text)
{
    // A text that is not in the list leaves the current choice unchanged.
    const int index = combo->findText(QString::fromStdString(text));
    if (index >= 0) combo->setCurrentIndex(index);
}

// A number past the list (from a board or a file) is shown as it is, as one
// more entry, rather than leaving the previous choice to be written back.
void ShowSystemId(QComboBox* combo, const std::string& id)
{
    while (combo->count() > kSystemIdMax + 1) combo->removeItem(combo->count() - 1);
    // The combo holds "0" to kSystemIdMax from BuildSystemFrame, so the removal loop above leaves
    // exactly those and drops an extra from an earlier call. If the list ends at 15 and the id is
    // "20", "20" is added as item 16 and selected.
    const QString text = QString::fromStdString(id);
    if (combo->findText(text) < 0) combo->addItem(text);
    combo->setCurrentIndex(combo->findText(text));
}

QLabel* Header(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace

// BuildMenus runs before the frames because ApplyEnablingRules and CurrentProduct read the product
// items. The transfer dialog exists before Form_Load because its start-up can reach code that uses
// it.
frmMain::frmMain(QWidget* parent) : QMainWindow(parent), port_(platform::CreateSerialPort())
{
    setWindowTitle(kCaption);
    BuildMenus();
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    auto* left = new QVBoxLayout;
    left->addWidget(BuildSystemFrame());
    left->addWidget(BuildOptionsFrame());
    left->addWidget(BuildStatusFrame());
    left->addStretch(1);
    grid->addLayout(left, 0, 0);
    grid->addWidget(BuildGroupFrame(), 0, 1, Qt::AlignTop);
    grid->addWidget(BuildSpeedDialFrame(), 0, 2, Qt::AlignTop);
    setCentralWidget(central);
    transfer = new frmTransfer(this);
    establish = new frmEstablish(this);
    // The default chooser opens the file dialogs; SetFileChooser can replace it.
    chooseFile_ = [this](bool save, const QString& title) { return ChooseFile(save, title); };
    // Fills every field from a default BoardForm before the settings and default file change any
    // of them.
    ShowFormValues(BoardForm{});  // the form's designed contents
    Form_Load();
}

frmMain::~frmMain()
{
    port_->Close();
}

void frmMain::BuildMenus()
{
    mnuFile = menuBar()->addMenu("  &File  ");
    mnuFile->addAction("&Open...", this, &frmMain::mnuFileOpen_Click);
    mnuFile->addAction("&Save As...", this, &frmMain::mnuFileSaveAs_Click);
    mnuFile->addSeparator();
    mnuFile->addAction("&Print Screen", this, &frmMain::mnuFilePrintScreen_Click);
    mnuFile->addSeparator();
    mnuFile->addAction("&Exit", this, &frmMain::mnuExit_Click);

    mnuClone = menuBar()->addMenu(" &Clone  ");
    mnuClone->addAction("Establish Comm Link to Logic Board", this, &frmMain::mnuEstablishLink_Click);
    mnuClone->addSeparator();
    mnuClone->addAction("Read from Logic Board", this, &frmMain::mnuOperRead_Click);
    mnuClone->addAction("Write to Logic Board", this, &frmMain::mnuOperWrite_Click);
    mnuClone->addSeparator();
    mnuClone->addAction("Increment Primary Code", this, &frmMain::mnuIncrement_Click);
    mnuClone->addAction("Force Initialization", this, &frmMain::mnuForce_Click);

    mnuProductMenu = menuBar()->addMenu("  &Product  ");
    auto* products = new QActionGroup(this);
    // Each product action is stored at its own index, so mnuProduct[0] stays empty. The
    // QActionGroup makes the checks exclusive, and CurrentProduct reads the one that is checked.
    for (const BoardProduct& p : BoardProducts()) {
        QAction* item = mnuProductMenu->addAction(p.caption);
        item->setCheckable(true);
        products->addAction(item);
        const int index = p.index;
        connect(item, &QAction::triggered, this, [this, index] { mnuProduct_Click(index); });
        // An index is copied into each lambda so every item calls mnuProduct_Click with its own
        // number.
        mnuProduct[static_cast<size_t>(index)] = item;
    }

    mnuSerialMenu = menuBar()->addMenu("  &Serial Port  ");
    // Port items are numbered from 1, like the COM names, and are not grouped; CheckPortItem keeps
    // a single one checked.
    for (int index = 1; index <= kPortCount; ++index) {
        QAction* item = mnuSerialMenu->addAction(QString("Select COM%1:").arg(index));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, index] { mnuSerialConfig_Click(index); });
        mnuSerialConfig[static_cast<size_t>(index)] = item;
    }

    QMenu* help = menuBar()->addMenu("  &Help  ");
    help->addAction("&Contents", this, &frmMain::mnuHelpContents_Click);
    help->addSeparator();
    help->addAction("Corvalink on the web", this, &frmMain::mnuWeb_Click);
    help->addAction("&About...", this, &frmMain::mnuAbout_Click);
}

QWidget* frmMain::BuildSystemFrame()
{
    auto* box = new QGroupBox("System Configuration", this);
    auto* form = new QFormLayout(box);
    cmbMandown = new QComboBox(box);
    for (const std::string& text : MandownTexts()) cmbMandown->addItem(QString::fromStdString(text));
    lblMandown = new QLabel("Mandown Timer", box);
    form->addRow(lblMandown, cmbMandown);
    cmbSystemTone = new QComboBox(box);
    for (const std::string& text : SystemToneTexts()) cmbSystemTone->addItem(QString::fromStdString(text));
    form->addRow("System Tone", cmbSystemTone);
    cmbSystemID = new QComboBox(box);
    // The items run from 0 to kSystemIdMax. ShowSystemId depends on this count when it trims extra
    // entries.
    for (int id = 0; id <= kSystemIdMax; ++id) cmbSystemID->addItem(QString::number(id));
    form->addRow("System ID Number", cmbSystemID);
    PrimaryCode = CodeField("0000", "Enter Four Digits", box);
    SecondaryCode = CodeField("0000", "Enter Four Digits", box);
    LowerBlockCode = CodeField("0000", "Enter Four Digits", box);
    UpperBlockCode = CodeField("0000", "Enter Four Digits", box);
    ProgAccessCode = CodeField("00000", "Enter the Five Digit Access Code", box);
    form->addRow("Primary Code - ESN", PrimaryCode);
    form->addRow("Secondary Code", SecondaryCode);
    form->addRow("Lower Block Decode", LowerBlockCode);
    form->addRow("Upper Block Decode", UpperBlockCode);
    form->addRow("Access Code", ProgAccessCode);
    // Puts the access code through AccessCodeRule when the user leaves the field.
    connect(ProgAccessCode, &QLineEdit::editingFinished, this, &frmMain::ProgAccessCode_EditingFinished);
    return box;
}

QWidget* frmMain::BuildOptionsFrame()
{
    auto* box = new QGroupBox("Options", this);
    auto* layout = new QVBoxLayout(box);
    // Takes the member pointer by reference, so each call stores the new box into that field.
    const auto add = [&](QCheckBox*& box_, const char* caption) {
        box_ = new QCheckBox(caption, box);
        layout->addWidget(box_);
    };
    add(chkConventional, "Conventional Mode (5*)");
    add(chkFleetDispatch, "Enable Fleet-Dispatch Mode");
    add(chkPriority, "Priority Subscriber");
    add(chkEmergency, "Emergency Call Override");
    add(chkClearChannel, "Clear Channel Alert");
    add(chkRadioKill, "Clear Radio Kill");
    add(chkMemorySpeed, "Enable Memory Speed Dial");
    add(chkRoaming, "Automatic Registration");
    add(chkVoiceEncryption, "Voice Encryption");
    add(chkDTMFMic, "DTMF Mobile Mic");
    add(chkANI, "Transmit PTT ANI");
    // Only these two boxes change what EnablesFor returns. clicked fires for the user only, so
    // ShowFormValues' setChecked does not rerun the rules; UpdateGUI calls them after it fills the
    // form.
    connect(chkFleetDispatch, &QCheckBox::clicked, this, &frmMain::ApplyEnablingRules);
    connect(chkMemorySpeed, &QCheckBox::clicked, this, &frmMain::ApplyEnablingRules);
    return box;
}

QWidget* frmMain::BuildGroupFrame()
{
    auto* box = new QGroupBox("Group Codes", this);
    auto* grid = new QGridLayout(box);
    lblGroupCodeHeader = Header("Group Code", box);
    lblGroupAlphaHeader = Header("Alpha Tag", box);
    grid->addWidget(lblGroupCodeHeader, 0, 1);
    grid->addWidget(lblGroupAlphaHeader, 0, 2);
    for (int k = 0; k < kGroupCodeCount; ++k) {
        const auto i = static_cast<size_t>(k);
        lblGroupRow[i] = new QLabel(QString::number(k + 1), box);
        lblGroupRow[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        GroupCode[i] = CodeField("0000", "Enter Four Digits", box);
        GroupAlpha[i] = TagField(box);
        grid->addWidget(lblGroupRow[i], k + 1, 0);
        grid->addWidget(GroupCode[i], k + 1, 1);
        grid->addWidget(GroupAlpha[i], k + 1, 2);
    }
    return box;
}

QWidget* frmMain::BuildSpeedDialFrame()
{
    auto* box = new QGroupBox("Speed Dial Programming", this);
    auto* grid = new QGridLayout(box);
    lblTurboHeader = Header("Turbo Speedial", box);
    lblSpeedNumbersHeader = Header("Speed Dial Numbers", box);
    lblSpeedAlphaHeader = Header("Alpha Tag", box);
    lblLockHeader = Header("Lock", box);
    grid->addWidget(lblTurboHeader, 0, 0);
    grid->addWidget(lblSpeedNumbersHeader, 0, 1);
    grid->addWidget(lblSpeedAlphaHeader, 0, 2);
    grid->addWidget(lblLockHeader, 0, 3);
    // Digits, and the hex letters a board may keep in a dial.
    auto* digits = new QRegularExpressionValidator(QRegularExpression("[0-9A-Fa-f]{0,15}"), box);
    for (int k = 0; k < kSpeedDialCount; ++k) {
        const auto i = static_cast<size_t>(k);
        lblSpeedRow[i] = new QLabel(QString::number(k + 1), box);
        lblSpeedRow[i]->setAlignment(Qt::AlignCenter);
        SpeedDial[i] = new QLineEdit(box);
        SpeedDial[i]->setMaxLength(kSpeedDialDigits);
        SpeedDial[i]->setValidator(digits);
        // Hex letters are stored upper-case however they are typed.
        UpperCaseAsTyped(SpeedDial[i]);
        SpeedDial[i]->setToolTip("Enter up to 14 digits plus Call Routing Digit");
        SpeedDial[i]->setFixedWidth(SpeedDial[i]->fontMetrics().horizontalAdvance("000000000000000") + 20);
        SpeedAlpha[i] = TagField(box);
        chkLock[i] = new QCheckBox(box);
        grid->addWidget(lblSpeedRow[i], k + 1, 0);
        grid->addWidget(SpeedDial[i], k + 1, 1);
        grid->addWidget(SpeedAlpha[i], k + 1, 2);
        grid->addWidget(chkLock[i], k + 1, 3, Qt::AlignCenter);
    }
    return box;
}

QWidget* frmMain::BuildStatusFrame()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel("Current Serial Comm Port", box), 0, 0);
    grid->addWidget(new QLabel("Product Configuration", box), 0, 1);
    // Label7 shows the port name and lblProduct the product label. They are filled by
    // CheckPortItem and Product_Config, not here.
    Label7 = Header("", box);
    lblProduct = Header("", box);
    grid->addWidget(Label7, 1, 0);
    grid->addWidget(lblProduct, 1, 1);
    return box;
}

void frmMain::Form_Load()
{
    // Sizes the window before centring it so rect() gives its laid-out size.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        adjustSize();
        move(screen->availableGeometry().center() - rect().center());
    }
    const BoardSettings settings = ReadBoardSettings(kSettingsFile);
    portNumber_ = settings.port;
    // The product's serial settings are needed before OpenPort can parse them.
    settingsText_ = Product(settings.product).settings;
    OpenPort();  // a port that does not open is only reported when it is used
    CheckPortItem(settings.port);
    // Product_Config closes the port just opened and reopens it with the same settings text. With
    // reportErrors false, a failure at start-up shows no message.
    Product_Config(settings.product, false);
    // Runs after Product_Config, since it checks the product that is now selected.
    Load_DefaultFile();
    // Caps Lock stays as the user has it: the tag fields upper-case by themselves.
    ApplyEnablingRules();
}

int frmMain::CurrentProduct() const
{
    // Takes the first checked product item. If none is checked, the default product is used.
    for (int index = 1; index <= kProductCount; ++index) {
        if (mnuProduct[static_cast<size_t>(index)]->isChecked()) return index;
    }
    return kDefaultProduct;
}

void frmMain::CheckPortItem(int index)
{
    // Sets every item so that only the given port stays checked, which undoes the check Qt puts on
    // a clicked item.
    for (int i = 1; i <= kPortCount; ++i) mnuSerialConfig[static_cast<size_t>(i)]->setChecked(i == index);
    Label7->setText(QString("COM%1:").arg(index));
}

bool frmMain::OpenPort()
{
    // A settings text that does not parse returns false without opening the port.
    const auto settings = platform::SerialSettings::Parse(settingsText_);
    return settings && port_->Open(portNumber_, *settings);
}

bool frmMain::EnsurePortOpen()
{
    // An open port is kept as it is; otherwise it opens with the current number and settings.
    return port_->IsOpen() || OpenPort();
}

void frmMain::Product_Config(int index, bool reportErrors)
{
    // Reopens only a port that was open before, so a closed port stays closed when the product
    // changes.
    const bool wasOpen = port_->IsOpen();
    port_->Close();
    // The product group unchecks the previous item by itself.
    mnuProduct[static_cast<size_t>(index)]->setChecked(true);
    lblProduct->setText(Product(index).label);
    settingsText_ = Product(index).settings;
    ApplyEnablingRules();
    if (wasOpen && !OpenPort() && reportErrors) {
        ShowError("Communications Error", "Invalid Serial Port", true);
    }
}

void frmMain::Load_DefaultFile()
{
    const int product = CurrentProduct();
    // Only product indices 2 and 3 load the default data file; the others keep the form as it is.
    if (product != 2 && product != 3) {
        return;
    }
    // A file that is missing or refused leaves the image and the form untouched.
    if (ReadBoardFile(kDefaultBoardFile, boardImage, false) == DataFileStatus::Ok) {
        UpdateGUI();
    }
}

void frmMain::ApplyEnablingRules()
{
    // The rules depend on the product and the two boxes wired in BuildOptionsFrame; each row's
    // label and the column headers follow their fields.
    const FormEnables e = EnablesFor(CurrentProduct(), chkFleetDispatch->isChecked(), chkMemorySpeed->isChecked());
    for (int k = 0; k < kGroupCodeCount; ++k) {
        GroupCode[static_cast<size_t>(k)]->setEnabled(e.groupCodes);
        lblGroupRow[static_cast<size_t>(k)]->setEnabled(e.groupCodes);
        GroupAlpha[static_cast<size_t>(k)]->setEnabled(e.groupAlpha);
    }
    lblGroupCodeHeader->setEnabled(e.groupCodes);
    lblGroupAlphaHeader->setEnabled(e.groupAlpha);
    for (int k = 0; k < kSpeedDialCount; ++k) {
        SpeedDial[static_cast<size_t>(k)]->setEnabled(e.speedDials);
        lblSpeedRow[static_cast<size_t>(k)]->setEnabled(e.speedDials);
        SpeedAlpha[static_cast<size_t>(k)]->setEnabled(e.speedAlpha);
        // Lock boxes follow the speed-dial tags, not the dial numbers.
        chkLock[static_cast<size_t>(k)]->setEnabled(e.speedAlpha);
    }
    lblSpeedNumbersHeader->setEnabled(e.speedDials);
    lblTurboHeader->setEnabled(e.speedDials);
    lblSpeedAlphaHeader->setEnabled(e.speedAlpha);
    lblLockHeader->setEnabled(e.speedAlpha);
    chkDTMFMic->setEnabled(e.dtmfMic);
    for (QWidget* w : std::initializer_list<QWidget*>{chkVoiceEncryption, chkRoaming, chkANI, cmbMandown, lblMandown}) {
        w->setEnabled(e.otherOptions);
    }
}

BoardForm frmMain::FormValues() const
{
    BoardForm f;
    // Combo entries are passed as their shown text, and masked code fields through Typed so the
    // prompts are dropped.
    f.mandown = cmbMandown->currentText().toStdString();
    f.systemTone = cmbSystemTone->currentText().toStdString();
    f.conventional = chkConventional->isChecked();
    f.fleetDispatch = chkFleetDispatch->isChecked();
    f.primaryCode = Typed(PrimaryCode);
    f.secondaryCode = Typed(SecondaryCode);
    f.lowerBlockCode = Typed(LowerBlockCode);
    f.upperBlockCode = Typed(UpperBlockCode);
    f.systemId = cmbSystemID->currentText().toStdString();
    f.priority = chkPriority->isChecked();
    f.emergency = chkEmergency->isChecked();
    f.clearChannel = chkClearChannel->isChecked();
    f.radioKill = chkRadioKill->isChecked();
    f.accessCode = Typed(ProgAccessCode);
    f.memorySpeed = chkMemorySpeed->isChecked();
    f.roaming = chkRoaming->isChecked();
    for (size_t k = 0; k < GroupCode.size(); ++k) {
        f.groupCodes[k] = Typed(GroupCode[k]);
        // Tags and speed dials are read as typed; they have no mask to strip.
        f.groupAlpha[k] = GroupAlpha[k]->text().toStdString();
    }
    for (size_t k = 0; k < SpeedDial.size(); ++k) {
        f.speedDials[k] = SpeedDial[k]->text().toStdString();
        f.locks[k] = chkLock[k]->isChecked();
        f.speedAlpha[k] = SpeedAlpha[k]->text().toStdString();
    }
    f.voiceEncryption = chkVoiceEncryption->isChecked();
    f.dtmfMic = chkDTMFMic->isChecked();
    f.ani = chkANI->isChecked();
    return f;
}

void frmMain::ShowFormValues(const BoardForm& f)
{
    const auto text = [](const std::string& s) { return QString::fromStdString(s); };
    SetCombo(cmbMandown, f.mandown);
    SetCombo(cmbSystemTone, f.systemTone);
    // The system id goes through ShowSystemId, so an id outside the list still appears, not the
    // old selection.
    ShowSystemId(cmbSystemID, f.systemId);
    chkConventional->setChecked(f.conventional);
    chkFleetDispatch->setChecked(f.fleetDispatch);
    PrimaryCode->setText(text(f.primaryCode));
    SecondaryCode->setText(text(f.secondaryCode));
    LowerBlockCode->setText(text(f.lowerBlockCode));
    UpperBlockCode->setText(text(f.upperBlockCode));
    chkPriority->setChecked(f.priority);
    chkEmergency->setChecked(f.emergency);
    chkClearChannel->setChecked(f.clearChannel);
    chkRadioKill->setChecked(f.radioKill);
    ProgAccessCode->setText(text(f.accessCode));
    chkMemorySpeed->setChecked(f.memorySpeed);
    chkRoaming->setChecked(f.roaming);
    for (size_t k = 0; k < GroupCode.size(); ++k) {
        GroupCode[k]->setText(text(f.groupCodes[k]));
        GroupAlpha[k]->setText(text(f.groupAlpha[k]));
    }
    for (size_t k = 0; k < SpeedDial.size(); ++k) {
        SpeedDial[k]->setText(text(f.speedDials[k]));
        chkLock[k]->setChecked(f.locks[k]);
        SpeedAlpha[k]->setText(text(f.speedAlpha[k]));
    }
    chkVoiceEncryption->setChecked(f.voiceEncryption);
    chkDTMFMic->setChecked(f.dtmfMic);
    chkANI->setChecked(f.ani);
}

bool frmMain::ReadGUI()
{
    // Applies the access code rule first, so the image gets the corrected code even if the field
    // still has focus.
    ProgAccessCode_EditingFinished();
    // The mapping returns a message for a refused field. That message is shown, and the rest of
    // the image must not be relied on.
    if (const auto error = plmb204::ReadGUI(FormValues(), CurrentProduct(), boardImage)) {
        ShowError("Error Message", *error, false);
        return false;
    }
    return true;
}

void frmMain::UpdateGUI()
{
    // Starts from the current fields, so any field the mapping does not set keeps what the user
    // sees.
    BoardForm form = FormValues();
    plmb204::UpdateGUI(boardImage, CurrentProduct(), form);
    ShowFormValues(form);
    ApplyEnablingRules();
}

void frmMain::ProgAccessCode_EditingFinished()
{
    // The field is rewritten only when the rule changes the code, so a valid entry is left as
    // typed.
    const std::string code = AccessCodeRule(Typed(ProgAccessCode));
    if (code != Typed(ProgAccessCode)) ProgAccessCode->setText(QString::fromStdString(code));
}

void frmMain::ShowError(const std::string& caption, const std::string& text, bool critical)
{
    platform::MessageBoxes().Show(caption, text, critical ? platform::MsgIcon::Error : platform::MsgIcon::Warning,
                                  platform::MsgButtons::Ok);
}

void frmMain::CommLinkError()
{
    ShowError("Communications Error",
              "Unable to Establish Communications Link with Logic Board.\r\n"
              "Please check Power and Serial Cable connections.\r\n"
              "Also verify Product and Serial Port Menu items.",
              true);
}

void frmMain::InvalidPassword()
{
    ShowError("Communications Error",
              "The Access Code entered is invalid.\r\nRe-cycle Power to Logic Board, and try again.", true);
}

void frmMain::SetBusy(bool busy)
{
    busy_ = busy;
    // The Help menu stays enabled during a transfer.
    for (QMenu* menu : {mnuFile, mnuClone, mnuProductMenu, mnuSerialMenu}) menu->setEnabled(!busy);
    centralWidget()->setEnabled(!busy);
}

void frmMain::WriteSettings(int port, int product)
{
    WriteBoardSettings(kSettingsFile, {port, product});
}

QString frmMain::ChooseFile(bool save, const QString& title)
{
    const QString filter = "Corvalink Logic Board Data (*.qk2)";
    // The save dialog opens with "*.qk2" as the name; the open dialog starts with none.
    return save ? QFileDialog::getSaveFileName(this, title, "*.qk2", filter)
                : QFileDialog::getOpenFileName(this, title, QString(), filter);
}

void frmMain::mnuFileOpen_Click()
{
    // Also checked here, since these slots can be called directly.
    if (busy_) return;
    const QString path = chooseFile_(false, "Open Corvalink Logic Board Data File...");
    if (path.isEmpty()) return;
    // Only a good read reaches the form; an unreadable file and any other status each get their
    // own message, and the form keeps its values.
    switch (ReadBoardFile(path.toStdString(), boardImage, true)) {
    case DataFileStatus::Ok:
        UpdateGUI();
        break;
    case DataFileStatus::Unreadable:
        ShowError("Error Message", "The file could not be read.", false);
        break;
    default:
        ShowError("Error Message", kInvalidFileText, false);
        break;
    }
}

void frmMain::mnuFileSaveAs_Click()
{
    if (busy_) return;
    // Refused when the image lacks its marker, before any dialog is shown.
    if (!boardImage.HasMarker()) {
        ShowError("Error Message", kInvalidFileText, false);
        return;
    }
    QString path = chooseFile_(true, "Save Corvalink Logic Board Data File As...");
    if (path.isEmpty()) return;
    // A name without an extension gets ".qk2"; "board" is saved as "board.qk2".
    if (QFileInfo(path).suffix().isEmpty()) path += ".qk2";
    // The form is mapped after the name is chosen; a refused field stops here and no file is
    // written.
    if (!ReadGUI()) return;
    switch (WriteBoardFile(path.toStdString(), boardImage)) {
    case SaveStatus::Saved:
        break;
    case SaveStatus::ReadOnly:
        ShowError("Error Message", kSaveReadOnlyText, false);
        break;
    case SaveStatus::Failed:
        ShowError("Error Message", kSaveFailedText, false);
        break;
    }
}

void frmMain::mnuFilePrintScreen_Click()
{
    // Straight to the default printer, or to a PDF beside the program when there is none.
    QPrinter printer(QPrinter::HighResolution);
    // With no default printer the output becomes a PDF in the current working directory.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QDir::current().filePath(kPrintFile));
    }
    printer.setPageOrientation(QPageLayout::Landscape);
    // Captures the window as it is drawn now.
    const QPixmap screen = grab();
    QPainter painter;
    // If the printer or file cannot be opened, nothing is printed and no message is shown.
    if (!painter.begin(&printer)) return;
    const QRect page = painter.viewport();
    QSize size = screen.size();
    // The pixmap is fitted to the page keeping its shape: 1000x500 on an 8000x6000 page becomes
    // 8000x4000. Setting the window to the pixmap's rectangle then maps its pixels onto that area.
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x(), page.y(), size.width(), size.height());
    painter.setWindow(screen.rect());
    painter.drawPixmap(0, 0, screen);
    painter.end();
}

void frmMain::mnuExit_Click()
{
    close();
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // Closing is refused while a link operation runs.
    if (busy_) {
        // The running transfer owns the port until it ends.
        event->ignore();
        return;
    }
    port_->Close();
    transfer->hide();
    establish->hide();
    if (about_) about_->hide();
    event->accept();
}

void frmMain::Establish()
{
    establish->Centre();
    establish->show();
    // Lets the notice paint before the blocking sleep; without this the dialog could stay blank
    // for the whole pause.
    QCoreApplication::processEvents();
    platform::CurrentClock().SleepMs(kEstablishShowMs);
    establish->hide();
}

void frmMain::mnuEstablishLink_Click()
{
    if (busy_) return;
    // Applies the access code rule before the code is sent.
    ProgAccessCode_EditingFinished();
    EstablishResult result;
    {
        LinkBusy busy(*this);
        // The port is not opened here; the link gets the port as it is.
        result = BoardLink(*port_, *transfer).Establish(CurrentProduct(), Typed(ProgAccessCode));
    }
    switch (result) {
    case EstablishResult::Established: Establish(); break;
    case EstablishResult::NoLink: CommLinkError(); break;
    case EstablishResult::InvalidAccessCode: InvalidPassword(); break;
    }
}

void frmMain::mnuOperRead_Click()
{
    if (busy_) return;
    if (!EnsurePortOpen()) {
        CommLinkError();
        return;
    }
    const TransferResult result = RunTransfer(true, "Reading Logic Board", [this](BoardLink& link, int product) {
        return link.Read(product, boardImage);
    });
    // Only a complete read reaches the form. Results other than Complete, PortError and BadReply
    // show nothing.
    if (result == TransferResult::Complete) {
        UpdateGUI();
    } else if (result == TransferResult::PortError || result == TransferResult::BadReply) {
        // A board that sends what is not a word is on the wrong product or line.
        CommLinkError();
    }
}

void frmMain::mnuOperWrite_Click()
{
    if (busy_) return;
    // The form is checked before the port, so a refused field stops the write without touching the
    // link.
    if (!ReadGUI()) return;
    if (!EnsurePortOpen()) {
        CommLinkError();
        return;
    }
    const TransferResult result = RunTransfer(false, "Writing Logic Board", [this](BoardLink& link, int product) {
        return link.Write(product, boardImage);
    });
    // Only a port error is reported after a write.
    if (result == TransferResult::PortError) CommLinkError();
}

TransferResult frmMain::RunTransfer(bool reading, const char* status,
                                    const std::function<TransferResult(BoardLink&, int)>& run)
{
    // The guard restores menus, form and pointer on every way out.
    LinkBusy busy(*this);
    const int product = CurrentProduct();
    // The count passed covers words 0 to lastWord, so a product whose last word is 63 gives 64.
    transfer->Begin(reading, Product(product).lastWord + 1);
    transfer->SetStatus(status);
    transfer->show();
    BoardLink link(*port_, *transfer);
    // The guard is still held here. When this method returns, its destructor hides the transfer
    // dialog, after the completion pause.
    const TransferResult result = run(link, product);
    if (result == TransferResult::Complete) {
        // The wait cursor goes before the pause, while the form and menus stay disabled until the
        // guard ends.
        busy.RestoreCursor();
        transfer->SetStatus("Transfer Complete");
        QCoreApplication::processEvents();
        platform::CurrentClock().SleepMs(kCompleteShowMs);
    }
    return result;
}

void frmMain::mnuIncrement_Click()
{
    // An empty result means the code would pass 9999, and the field is left as it was.
    if (const auto next = IncrementPrimaryCode(Typed(PrimaryCode))) {
        PrimaryCode->setText(QString::fromStdString(*next));
    } else {
        ShowError("Error Message", "The Primary Code cannot go past 9999.", false);
    }
}

void frmMain::mnuForce_Click()
{
    if (busy_) return;
    if (!EnsurePortOpen()) {
        CommLinkError();
        return;
    }
    bool sent = false;
    {
        // The guard ends with this block, so the window is usable again before the error message.
        LinkBusy busy(*this);
        sent = BoardLink(*port_, *transfer).ForceInitialisation(CurrentProduct());
    }
    if (!sent) CommLinkError();
}

void frmMain::mnuProduct_Click(int index)
{
    // Ignores indices that are not products, so mnuProduct is never read out of range.
    if (busy_ || !IsProductIndex(index)) return;
    // Product_Config already checks the item, sets the label and reopens the port, reporting a
    // failure.
    Product_Config(index, true);
    ApplyEnablingRules();
    // Saves the product with the port in use.
    WriteSettings(portNumber_, index);
}

void frmMain::mnuSerialConfig_Click(int index)
{
    if (busy_) return;
    const int previous = portNumber_;
    const bool wasOpen = port_->IsOpen();
    // The port is closed before the new number is tried, since the settings apply to the open
    // port.
    port_->Close();
    portNumber_ = index;
    if (!OpenPort()) {
        ShowError("Communications Error", "Invalid Serial Port", true);
        // Stay on the port that worked before.
        portNumber_ = previous;
        // The old port is reopened only if it was open before, and the menu check goes back to it.
        if (wasOpen) OpenPort();
        CheckPortItem(previous);
        return;
    }
    CheckPortItem(index);
    // Only a port that opened is saved to the settings file.
    WriteSettings(index, CurrentProduct());
}

void frmMain::mnuHelpContents_Click()
{
    // The help file is looked up in the current working directory.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::current().filePath(kHelpFile)));
}

void frmMain::mnuWeb_Click()
{
    QDesktopServices::openUrl(QUrl(kMakerWebAddress));
}

void frmMain::mnuAbout_Click()
{
    // The dialog is made once and reused by every later call; exec keeps it modal.
    if (!about_) about_ = new frmAbout(this);
    about_->exec();
}

}  // namespace plmb204
