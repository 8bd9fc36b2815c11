// Writes the four model initial files into a folder (normally data/):
//   make_initial_files <folder>
// Each holds the radio area of InitialImage::Build for its model
// type, as a clone file of this radio family.
#include "core/cmcRange.h"
#include "core/cmcZqfFile.h"
#include "model/ImageLayout.h"
#include "platform/MessageBoxService.h"
#include "tools/InitialImage.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kRadioLast = kRadioAreaSize - 1;

// The clone file reports its failures as message boxes; here they go to the console.
class ConsoleMessages : public platform::MessageBoxService {
public:
    platform::MsgResult Show(const std::string& caption, const std::string& text, platform::MsgIcon,
                             platform::MsgButtons, int) override
    {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return platform::MsgResult::Ok;
    }
};

int WriteInitialFile(const std::string& folder, int modelType)
{
    cmcEeprom image = InitialImage::Build(modelType);
    cmcZqfFile file;
    file.AttachImage(image);
    file.SetModelId(InitialImage::kModelCode);
    file.SetSubId(InitialImage::kSubCode);
    file.SetMapRev(InitialImage::kMapRevision);
    file.SetComment("");
    const std::string path = folder + "/" + InitialImage::FileName(modelType);
    const int code = file.Write(path, cmcRangeList{{0, kRadioLast}, {1, 0}});
    std::printf("%s: %s\n", path.c_str(), code == cmcZqfFile::kOk ? "written" : "FAILED");
    return code;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    ConsoleMessages messages;
    platform::SetMessageBoxes(&messages);
    int failed = 0;
    for (int type = 0; type < InitialImage::kModelTypes; ++type) {
        failed += WriteInitialFile(argv[1], type) != cmcZqfFile::kOk ? 1 : 0;
    }
    platform::SetMessageBoxes(nullptr);
    return failed == 0 ? 0 : 1;
}
