#pragma once
#include "core/cmcTextSource.h"

#include <list>
#include <string>
#include <string_view>
#include <vector>

// Keyed store over an overlay text file.
//
// An entry starts with a key line "#Key"; the lines after it are the entry's
// lines 0, 1, 2, ... The key "#End_Of_Ovl" ends what the store looks at. Lines
// may end in LF or CR LF. A key or line that cannot be found is a fatal
// internal failure: every text the program asks for ships in the file.
//
// The file is read whole on the first lookup (a few hundred kilobytes, read at
// every start of the program) and indexed lazily, in file order, as far as the
// keys asked for require; recently found keys move to the front of the index,
// and each key's memory of the line last read makes the usual pattern (the
// same keys again and again, lines 0, 1, 2 ... in turn) cheap.
class cmcGTex : public cmcTextSource {
public:
    static constexpr int kMaxLine = 8192;     // longer lines read as several
    static constexpr int kFrontZone = 11;     // hits past this many move to the front
    static constexpr const char* kEndKey = "End_Of_Ovl";

    cmcGTex();
    ~cmcGTex() override;
    cmcGTex(const cmcGTex&) = delete;
    cmcGTex& operator=(const cmcGTex&) = delete;

    // Binds the store to a file; only once per store. The file is opened on
    // the first lookup.
    bool Open(const std::string& path);
    // Binds the store to lines held in memory (the last should be
    // "#End_Of_Ovl"); only once per store.
    bool UseStrings(std::vector<std::string> lines);

    // Line n of key's entry; fatal when there is no such key or line.
    std::string GetLine(std::string_view key, int n) override;
    std::string Get(std::string_view key) { return GetLine(key, 0); }
    bool HasKey(std::string_view key) override;
    // Lines 0, 1, ... joined by "\n", up to the first non-empty line that
    // starts with "#".
    std::string GetMessage(std::string_view key);

    const std::string& Path() const { return path_; }

private:
    enum class Mode { Unset, Strings, File };

    struct KeyNode {
        std::string key;
        long line0 = 0;      // position of the entry's line 0
        int nextLine = 0;    // number of the line after the one last read
        long nextPos = 0;    // position of that line
    };
    bool OpenSource();
    bool ReadWholeFile();
    bool Seek(long position);
    bool ReadLine(std::string& line);
    bool ReadFileLine(std::string& line);
    bool ScanStep(std::string_view sought);
    KeyNode* FindKey(std::string_view key);
    [[noreturn]] void Fail(std::string_view key) const;

    Mode mode_ = Mode::Unset;
    std::vector<std::string> lines_;
    std::string text_;              // the whole file
    bool open_ = false;
    long position_ = 0;             // a line number of lines_, an offset into text_
    std::string path_;
    long scanPosition_ = 0;
    std::list<KeyNode> index_;      // order of discovery, recent hits moved to the front
    bool scanning_ = true;
    bool triedOpen_ = false;
};

// The help text store: the same file format and lookup, with Open and GetLine
// only.
class cmcHelpGTex {
public:
    bool Open(const std::string& path) { return store_.Open(path); }
    std::string GetLine(std::string_view key, int n) { return store_.GetLine(key, n); }

private:
    cmcGTex store_;
};
