#pragma once
#include "app/cuiMain.h"
#include "model/ImageLayout.h"

#include <array>
#include <string>
#include <vector>

// The main logic of this radio family on top of the application frame: the
// model codes and address ranges, model detection and change, the newer-data
// lockout, the clone-file header check, the two-pass clone write, and the
// maker and extended service modes.
class indMain : public cuiMain {
public:
    static constexpr int kModelCode = 0x2926;
    static constexpr int kRadioLast = kRadioAreaSize - 1;
    static constexpr int kImageSize = kWorkingImageSize;
    static constexpr int kAnySubCode = 256;
    static constexpr int kNewerIdentityLevel = 17;

    indMain(indEnviron& environ, cmcGTex& texts, cmcHelpGTex& help, cmcEvMan& events,
            std::unique_ptr<platform::SerialPort> port = nullptr);
    ~indMain() override;

    void InitModelParameters() override;
    void Setup(cuiMainView& view) override;
    // Setup, then each argument of the command line (the program path first).
    void Setup(cuiMainView& view, const std::vector<std::string>& arguments);
    void CreateTree() override;
    bool IsNewerDataLocked(const cmcEeprom& image) override;
    void AfterRead(cmcEeprom& image) override;
    PackResult NormaliseImage(cmcEeprom& image, int mode) override;
    void CountDataErrors(int* errors, int* warnings) override;
    void CloneWrite() override;
    void ConfirmCloneWrite(dst_CDrv_Result& answer) override;
    bool CheckFileHeader(int modelCode, int subCode, int& error) override;
    cmcRangeList RangeList(int mode) override;
    void KeyListener(char typed) override;
    void ChangeModel(int modelType, bool confirm) override;
    // The help context of a cell: its topic (by the key function for key
    // assignments, else by the cell's name), then the topic's context; 0
    // when nothing matches.
    int HelpContextOf(const cmcCellCapsule& capsule) override;

    void EnterMakerMode();
    void EnterExtendedMode();
    bool WriteConfirmed() const { return writeConfirmed_; }

    // The model type the model-type bits of the image name.
    static int ModelTypeOf(const cmcEeprom& image);
    // The scan-list and key repairs of a read or loaded image.
    static void RepairScanLists(cmcEeprom& image);
    static void NormaliseKeys(cmcEeprom& image);

    // Banks the memory channel branch shows: 7 for digital PMR446 outside
    // the extended mode, else 8.
    int BankNodeCount() const;
    // EV_ImageChanged: the tree's model branches (see the .cpp).
    void RebuildModelBranches();

private:
    static void Hear(void* user, const cmcEvMsg& msg);
    int IdentityLevel();

    bool writeConfirmed_ = false;
    std::array<char, 7> makerKeys_{};
    std::array<char, 8> extendedKeys_{};
};
