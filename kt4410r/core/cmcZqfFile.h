#pragma once
#include "core/cmcEeprom.h"
#include "core/cmcRange.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Clone files: a radio image as text.
//
//   29260000              model code and sub-code, four hex digits each
//   #Comment=any text
//   #MapRev=3             map revision of the image layout
//   00050B0102...         address (4 hex digits), count (2), then count bytes
//
// Lines starting with "#" are comments (one carrying "MapRev=" sets the map
// revision); every other line after the header is a data line. Within a range
// a data line runs up to the next 16-byte boundary.
//
// Write and Read show their own warning box for a failure and return its code.
class cmcZqfFile {
public:
    enum Code {
        kOk = 0,
        kOpenFailed = 1,      // the file could not be opened or created
        kWriteFailed = 2,     // writing it failed
        kModelDiffers = 3,
        kSubDiffers = 4,
        kMapRevRefused = 5,   // also: no map-revision check set
        kMalformed = 6,       // header or data line
        kMissing = 7,         // requested bytes missing from the file
        kOutside = 8,         // data outside the image or outside the requested ranges
        kNewer = 9,           // put out by a header check
    };

    using MapRevCheck = std::function<bool(void* userData, int mapRev)>;
    using HeaderCheck = std::function<bool(void* userData, int modelCode, int subCode, int& code)>;

    static constexpr int kBlockSize = 16;
    static constexpr int kMaxDataLine = 516;       // 6 + 2 x 255
    static constexpr size_t kMaxKeptLine = 65536;  // longer lines are cut (and malformed as data)

    cmcZqfFile() = default;
    cmcZqfFile(const cmcZqfFile&) = delete;
    cmcZqfFile& operator=(const cmcZqfFile&) = delete;

    void AttachImage(cmcEeprom& image) { AttachRange(image, 0, image.Size() - 1); }
    void AttachRange(cmcEeprom& image, int first, int last);
    void SetModelId(int modelCode) { modelCode_ = modelCode; }
    void SetSubId(int subCode) { subCode_ = subCode; }
    void SetComment(const std::string& comment) { comment_ = comment; }
    void SetMapRev(int mapRev) { mapRev_ = mapRev; }
    void SetMapRevCallback(MapRevCheck check, void* userData);
    void SetHeaderCallback(HeaderCheck check, void* userData);

    const std::string& Comment() const { return comment_; }
    int MapRev() const { return mapRev_; }

    // Writes the pairs of ranges up to the end pair. A pair outside the image
    // fails with kOutside before anything is written; the file is written to a
    // temporary file beside it and renamed over it only when complete, so a
    // failed save leaves the previous file as it was.
    int Write(const std::string& path, const cmcRangeList& ranges);
    // Reads a file into the bound image; with ranges, the file must cover
    // exactly those. On any failure the image is left unchanged.
    int Read(const std::string& path, const cmcRangeList* ranges);
    // The bytes the last read stored against ranges: 0 equal, 8 a byte outside
    // them, 7 a byte missing.
    int CheckCoverage(const cmcRangeList* ranges);
    void ShowFileResult(int code);

private:
    bool RangeInside(const cmcRange& range) const;
    // The result box under the headline of a read or of a save.
    void ShowResult(int code, const char* headlineKey);
    int CheckWriteRanges(const cmcRangeList& ranges) const;
    std::string Contents(const cmcRangeList& ranges) const;
    int ReadLines(std::FILE* file, cmcEeprom& target);
    int CheckHeader(const std::string& line);
    void ReadCommentLine(const std::string& line);
    int StoreDataLine(const std::string& line, cmcEeprom& target);
    void Mark(std::vector<uint8_t>& bitmap, int first, int last);
    int ImageSize() const { return image_ != nullptr ? image_->Size() : 0; }

    int formatFlag_ = 1;
    cmcEeprom* image_ = nullptr;
    int modelCode_ = 0;
    int subCode_ = 0;
    std::string comment_;
    int mapRev_ = -1;
    int rangeFirst_ = 0;
    int rangeLast_ = 0;
    std::vector<uint8_t> required_;
    std::vector<uint8_t> written_;
    MapRevCheck mapRevCheck_;
    void* mapRevUser_ = nullptr;
    HeaderCheck headerCheck_;
    void* headerUser_ = nullptr;
};
