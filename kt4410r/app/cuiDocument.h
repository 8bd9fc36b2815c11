#pragma once
#include "app/FileResult.h"
#include "app/PackResult.h"
#include "core/cmcEeprom.h"
#include "core/cmcRange.h"
#include "model/ImageLayout.h"

#include <optional>
#include <string>

class cmcEvMan;
class cmcGTex;
class cmcRecent;
class cmcZqfFile;

// The part of the main window the document talks to: the caption, the busy
// cursor and the file dialogs (a dialog answers nothing when cancelled).
class cuiDocumentView {
public:
    virtual ~cuiDocumentView() = default;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetBusyCursor(bool busy) = 0;
    virtual std::optional<std::string> AskOpenPath(const std::string& extension, const std::string& filter,
                                                   const std::string& folder) = 0;
    virtual std::optional<std::string> AskSavePath(const std::string& extension, const std::string& filter,
                                                   const std::string& fileName, const std::string& folder) = 0;
};

// What the document asks of the frame: the radio family's rules for images
// and clone files, and the open sheet and edit a document change closes.
// cuiMain implements it (indMain supplies the rules); tests use a small host.
class cuiDocumentHost {
public:
    virtual ~cuiDocumentHost() = default;
    // Null while the main form is not shown.
    virtual cuiDocumentView* DocumentView() = 0;
    // Commits the cell being edited, so that what is saved is what is shown.
    virtual void FlushEdits() = 0;
    virtual void CloseSheet() = 0;
    virtual int ModelCode() const = 0;
    virtual int SubCode() const = 0;
    // Attaches target and sets the program's codes and its header and map checks.
    virtual void PrepareFileReader(cmcZqfFile& file, cmcEeprom& target) = 0;
    // 0 when the image is one of the radio's.
    virtual int CheckImage(const cmcEeprom& image, bool full) = 0;
    virtual bool IsNewerDataLocked(const cmcEeprom& image) = 0;
    virtual void AfterRead(cmcEeprom& image) = 0;
    [[nodiscard]] virtual PackResult NormaliseImage(cmcEeprom& image, int mode) = 0;
    [[nodiscard]] virtual PackResult PackPlain(cmcEeprom& image) = 0;
    virtual cmcRangeList RangeList(int mode) = 0;
};

// What the document works on, owned by the frame and the program.
struct cuiDocumentEnv {
    cmcGTex& texts;
    cmcEvMan& events;
    cmcEeprom& working;
    // The model type's initial image, which File New starts from.
    const cmcEeprom& initial;
    cmcRecent& recent;
    // The "Current Directory" setting.
    std::string& currentDirectory;
};

// The open document: the file it came from, whether the working image has
// changed since, and the file commands New, Open, Save, Save As with the
// question that comes before changes would be lost.
class cuiDocument {
public:
    static constexpr int kSaveMapRev = 6;
    static constexpr int kBanks = 8;

    cuiDocument(cuiDocumentHost& host, const cuiDocumentEnv& env);

    // The file name, or "Untitled" in the default folder.
    std::string FilePath() const;
    void SetFileName(const std::string& name);
    bool IsUntitled() const { return fileName_.empty(); }
    // The caption: the file name part and the program's title.
    void RefreshCaption();
    // The folder the file dialogs start in: the last file's, else the setting's.
    const std::string& DefaultFolder() const { return defaultFolder_; }

    // True when the working image differs from the last saved or loaded one
    // (or was marked changed); only a save, load or New clears it.
    bool CheckModified();
    void ClearModified();
    void SetModified();
    bool IsModified() const { return modified_; }

    // Asks to save a modified document before it would be lost, and saves it
    // when the user says yes; another: the file about to be opened is this
    // document's own, so the save goes under another name.
    [[nodiscard]] SaveAnswer ConfirmSave(bool another);
    void FileNew();
    void FileOpen();
    [[nodiscard]] FileResult LoadFile(const std::string& path);
    [[nodiscard]] FileResult FileSaveAs();
    [[nodiscard]] FileResult SaveFile(const std::string& path);
    // A clone read's image: an untitled document with changes.
    void TakeReadImage(const cmcEeprom& image);

    // The clone file's comment: both comment fields cleaned and trimmed.
    static std::string CommentOf(const cmcEeprom& image);

private:
    std::string FileNamePart() const;
    void SetBusy(bool busy);
    void Remember(const std::string& path);
    void ShowPackFailed();

    cuiDocumentHost& host_;
    cuiDocumentEnv env_;
    cmcEeprom reference_;
    std::string defaultFolder_;
    std::string fileName_;
    bool modified_ = false;
};
