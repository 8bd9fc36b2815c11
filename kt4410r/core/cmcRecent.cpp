/*
 * Keeps recent paths in a vector with the newest at index 0. Push and Append first remove every
 * equal path, so each path appears at most once, and then Trim cuts the tail back to capacity. A
 * negative capacity counts as zero. DisplayName shortens an entry to its file name only when the
 * entry's folder equals the given folder.
 */
#include "core/cmcRecent.h"

#include <algorithm>
#include <utility>

namespace {

std::string WithoutTrailingSeparator(std::string folder)
{
    // Strips trailing slashes but keeps a lone "/", so the root still compares as itself.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

}  // namespace

void cmcRecent::Push(std::string path)
{
    Remove(path);
    entries_.insert(entries_.begin(), std::move(path));
    Trim();
}

void cmcRecent::Append(std::string path)
{
    Remove(path);
    entries_.push_back(std::move(path));
    Trim();
}

void cmcRecent::Remove(std::string path)
{
    entries_.erase(std::remove(entries_.begin(), entries_.end(), path), entries_.end());
}

int cmcRecent::Count()
{
    Trim();
    return static_cast<int>(entries_.size());
}

void cmcRecent::Trim()
{
    const auto limit = static_cast<size_t>(std::max(capacity_, 0));
    if (entries_.size() > limit) {
        entries_.resize(limit);
    }
}

std::string cmcRecent::DisplayName(int i, const std::string& folder) const
{
    if (i < 0 || i >= static_cast<int>(entries_.size())) {
        return {};
    }
    const std::string& path = entries_[static_cast<size_t>(i)];
    const auto slash = path.rfind('/');
    // A path without a slash has an empty folder, so it matches only an empty folder. For example,
    // "/a/b.txt" shown for the folder "/a/" gives "b.txt".
    const std::string entryFolder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    if (WithoutTrailingSeparator(entryFolder) == WithoutTrailingSeparator(folder)) {
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }
    return path;
}
