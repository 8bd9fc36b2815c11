#pragma once
#include <string>
#include <vector>

// The recent-file list, newest first, at most capacity entries. Paths compare
// exactly: Linux file names are case-sensitive.
class cmcRecent {
public:
    explicit cmcRecent(int capacity) : capacity_(capacity) {}

    // The path is taken by value: callers may hand in one of the list's own
    // entries, which the removal of equal entries would otherwise change.
    void Push(std::string path);
    void Append(std::string path);
    void Remove(std::string path);
    int Count();
    void Clear() { entries_.clear(); }
    // A copy: the list may change while the caller still uses the path.
    std::string Entry(int i) const { return entries_.at(static_cast<size_t>(i)); }
    // "" outside the list; the file name alone when the entry lies in folder;
    // else the full path.
    std::string DisplayName(int i, const std::string& folder) const;

private:
    void Trim();

    int capacity_;
    std::vector<std::string> entries_;
};
