#pragma once
#include "app/FileResult.h"
#include "app/indCloneHost.h"
#include "app/indCloneMan.h"
#include "core/cmcEeprom.h"
#include "core/cmcRange.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class cmcEvMan;
class cmcGTex;
struct indCellSettings;

// What the clone commands ask of the frame: the windows the clone manager
// needs, the save question, the radio family's image checks and its write
// confirmation, and the document a read image becomes. cuiMain implements it
// (indMain supplies the rules); tests use a small host.
class cuiCloneCommandsHost : public indCloneHost {
public:
    // Commits the cell being edited, so that what is written is what is shown.
    virtual void FlushEdits() = 0;
    [[nodiscard]] virtual SaveAnswer ConfirmSave(bool another) = 0;
    virtual void CloseSheet() = 0;
    virtual int ModelCode() const = 0;
    // The radio's last address: a read never goes past it.
    virtual int RadioLastAddress() const = 0;
    // 0 when the image is one of the radio's.
    virtual int CheckImage(const cmcEeprom& image, bool full) = 0;
    virtual bool IsNewerDataLocked(const cmcEeprom& image) = 0;
    virtual cmcRangeList RangeList(int mode) = 0;
    // The identify answer of a clone write: the family's confirmation, and
    // the image it prepares handed to WriteImage.
    virtual void ConfirmCloneWrite(dst_CDrv_Result& answer) = 0;
    // The image of a finished read, as big as the working image.
    virtual void TakeReadImage(const cmcEeprom& image) = 0;
    virtual void ShowCloneInfo() = 0;
};

// What the clone commands work on, owned by the frame and the program.
struct cuiCloneEnv {
    cmcGTex& texts;
    cmcEvMan& events;
    cmcEeprom& working;
    // The user's port and speed.
    indCellSettings& link;
};

// The clone commands Read, Write and Information over the clone manager: the
// identify and read checks every run passes, where a read ends, the radio's
// identity, the port the user types, and what each run's end brings.
class cuiCloneCommands {
public:
    static constexpr int kIdentityLength = 80;
    // Clone results set by the checks.
    static constexpr int kErrWrongIdentity = 11;
    static constexpr int kErrMapRevision = 14;
    static constexpr int kErrBadImage = 15;
    static constexpr int kErrNewerData = 16;

    // The port is made by platform::CreateSerialPort() unless one is given.
    cuiCloneCommands(cuiCloneCommandsHost& host, const cuiCloneEnv& env,
                     std::unique_ptr<platform::SerialPort> port = nullptr);
    ~cuiCloneCommands();
    cuiCloneCommands(const cuiCloneCommands&) = delete;
    cuiCloneCommands& operator=(const cuiCloneCommands&) = delete;

    // Asks to save changes first; then identify and read.
    void CloneRead();
    // Identify, then the host's ConfirmCloneWrite.
    void CloneWrite();
    // Identify, then the information window.
    void CloneInfo();
    void StartIdentify(indCloneMan::Completion completion);
    void WriteImage(const cmcEeprom& image, const cmcRangeList& ranges);

    void IdentifyCheck(dst_CDrv_Result& result);
    void ReadCheck(dst_CDrv_Result& result);
    // The last address of a clone read: identity bytes 58-61 as hexadecimal.
    static int ReadEndAddress(const std::vector<uint8_t>& identity);
    // A port number typed by the user: 1-256, surrounding blanks allowed.
    static std::optional<int> ParsePortNumber(const std::string& text);
    // Stores the port when valid; shows the range error otherwise.
    bool AcceptPortText(const std::string& text);

    indCloneMan& Manager() { return *manager_; }
    // The identity block of the last identify of our model (80 bytes).
    const std::vector<uint8_t>& Identity() const { return identity_; }
    int IdentityModelCode() const { return idModel_; }
    int IdentitySubCode() const { return idSub_; }

private:
    void OnReadIdentified(dst_CDrv_Result& result);
    void OnReadDone(dst_CDrv_Result& result);
    void OnWriteDone(dst_CDrv_Result& result);
    void Box(const char* key, bool error);

    cuiCloneCommandsHost& host_;
    cuiCloneEnv env_;
    std::unique_ptr<indCloneMan> manager_;
    int idModel_ = 0;
    int idSub_ = 0;
    std::vector<uint8_t> identity_;
    cmcRangeList rangeList_;
};
