#pragma once
#include <string>
#include <vector>

// The recent-file list, newest first, at most capacity entries. Paths compare
// exactly: Linux file names are case-sensitive.
class cmcRecent {
public:
    explicit cmcRecent(int capacity) : capacity_(capacity) {}

    void Push(const std::string& path);
    void Append(const std::string& path);
    void Remove(const std::string& path);
    int Count();
    void Clear() { entries_.clear(); }
    const std::string& Entry(int i) const { return entries_.at(static_cast<size_t>(i)); }
    // "" outside the list; the file name alone when the entry lies in folder;
    // else the full path.
    std::string DisplayName(int i, const std::string& folder) const;

private:
    void Trim();

    int capacity_;
    std::vector<std::string> entries_;
};
