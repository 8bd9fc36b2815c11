#pragma once
#include "app/PackResult.h"
#include "core/cmcEeprom.h"
#include "model/ImageLayout.h"

#include <array>
#include <cstdint>
#include <optional>

// Conversion between the radio's packed memory layout and the working image.
//
// The radio keeps its settings as a header, a run of variable-length blocks,
// a directory of those blocks and the end marker, all inside its 32,128 bytes
// (image 0-32127). The editor works on fixed working areas above that
// (image 32128-45099). The unpacks fill the working areas from the blocks, the
// pack rebuilds the blocks, the directory and the marker from the working
// areas. Multi-byte numbers are big-endian.
//
// Everything the radio or a file supplies (descriptor, directory entries,
// block addresses, counts, record sizes) is checked against the radio area
// before it is used: an entry that does not fit is skipped, so neither unpack
// ever reads or writes outside its areas.
class indRadioLayout {
public:
    // How the template unpack fills a working area from its block.
    enum class UnpackRule : uint8_t {
        None,    // never unpacked
        Array,   // the area's records, one after another
        Repeat,  // the block's first record into every record of the area
        One,     // one record
    };

    // For which model types the pack writes a block.
    enum class PackWhen : uint8_t { Always, ModelType2, ModelType3 };

    struct Block {
        int tag;
        int area;        // image offset of the working area
        int recordSize;  // bytes of one record of the area
        int records;     // records of the area
        UnpackRule rule;
        PackWhen when;
        bool firstArea;     // must end at or below kFirstAreaLimit
        bool channelCount;  // the pack writes total-channels records
    };

    static constexpr int kBlockCount = 41;
    static constexpr int kImageSize = kWorkingImageSize;
    static constexpr int kRadioSize = kRadioAreaSize;  // radio memory: image 0-32127
    static constexpr int kFirstAreaLimit = addr::kFirstAreaEnd;
    static constexpr int kDataBase = 376;
    static constexpr int kDataBaseWord = 276;      // word
    static constexpr int kDescriptor = 288;        // words: tag, entry size, entries, address
    static constexpr int kSystemBlock = addr::kSystemBlock;  // working copy of the system block
    static constexpr int kSystemBlockLength = 64;
    static constexpr int kChannelSlots = 128;
    static constexpr int kDirectoryCopy = 44660;
    static constexpr int kDirectoryCopyEntries = 44;
    static constexpr int kEntrySize = 10;
    static constexpr char kEndMarker[] = "TYVO Inc";  // 8 bytes, stored without terminator
    static constexpr int kEndMarkerLength = 8;

    // The blocks in the order the pack writes them (system block first).
    static const std::array<Block, kBlockCount>& Blocks();
    static const Block* FindBlock(int tag);
    static bool PackedFor(const Block& block, int modelType);

    // The 64 system-block bytes as the radio expects them, checksum not yet set.
    static const std::array<uint8_t, kSystemBlockLength>& SystemBlockConstant();

    // Template unpack: after a model's initial file is loaded. Each area with
    // an unpack rule is filled by its rule from the block at the entry's
    // address, with the area's own record size and count.
    static void UnpackRadioLayout(cmcEeprom& image);

    // Data unpack: after a clone read or a file load. Reads
    // min(entry count, area records) records of min(entry size, area size)
    // bytes, stepping by the entry's record size, relocated by the data base
    // word at 276; the rest of each area keeps what it held.
    static void UnpackRadioData(cmcEeprom& image);

    // Pack: rebuilds the radio layout from the working areas. copySystemBlock
    // writes the system block's bytes (clone write); otherwise its place is
    // zeroed. A failed pack (a block, the directory or the end marker did not
    // fit) leaves what was written up to then, so such an image must not be
    // written to a radio or a file.
    [[nodiscard]] static PackResult PackRadioLayout(cmcEeprom& image, int modelType, bool copySystemBlock);
    [[nodiscard]] static PackResult PackRadioLayoutPlain(cmcEeprom& image, int modelType)
    {
        return PackRadioLayout(image, modelType, false);
    }

    // Last address of a clone write: the end address rounded up to the end of
    // its 128-byte frame, never past the radio's last address.
    static int WriteRangeLast(const cmcEeprom& image);

private:
    struct Entry {
        int tag;
        int recordSize;
        int count;
        int address;
    };

    // Copies the radio's directory into the working copy and answers the
    // number of entries copied; none when there is no usable directory.
    static std::optional<int> LoadDirectory(cmcEeprom& image);
    static std::optional<Entry> FindEntry(const cmcEeprom& image, int entries, int tag);
    static bool InsideRadio(int64_t address, int64_t length);
    static void UnpackTemplateBlock(cmcEeprom& image, const Block& block, const Entry& entry);
    static void UnpackDataBlock(cmcEeprom& image, const Block& block, const Entry& entry, int dataBase);
    static void WriteSystemBlock(cmcEeprom& image);
    static void WriteDirectoryEntry(cmcEeprom& image, int index, const Entry& entry);
    static void CopyWithin(cmcEeprom& image, int from, int to, int length);
};
