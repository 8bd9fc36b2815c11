#pragma once
#include "platform/FatalError.h"

#include <cstdint>
#include <forward_list>
#include <string>
#include <string_view>
#include <vector>

// The bucket of a key in a table of the given bucket count.
uint32_t cmcHashBucket(std::string_view key, int bucketCount);

// A chained hash table from text to Value; adding a key that is already there
// is a fatal internal failure with the given text. Keys compare exactly.
template <typename Value>
class cmcHashTable {
public:
    struct Entry {
        std::string key;
        Value value;
    };

    cmcHashTable(int bucketCount, const char* duplicateMessage)
        : buckets_(static_cast<size_t>(bucketCount > 0 ? bucketCount : 1031)), duplicateMessage_(duplicateMessage)
    {
    }

    int BucketCount() const { return static_cast<int>(buckets_.size()); }
    int Count() const { return count_; }

    void Add(std::string_view key, Value value)
    {
        auto& chain = buckets_[cmcHashBucket(key, BucketCount())];
        for (const auto& e : chain) {
            if (e.key == key) {
                platform::Fatal(duplicateMessage_);
            }
        }
        chain.push_front(Entry{std::string(key), std::move(value)});
        ++count_;
    }

    const Entry* Find(std::string_view key) const
    {
        for (const auto& e : buckets_[cmcHashBucket(key, BucketCount())]) {
            if (e.key == key) {
                return &e;
            }
        }
        return nullptr;
    }
    Entry* Find(std::string_view key)
    {
        for (auto& e : buckets_[cmcHashBucket(key, BucketCount())]) {
            if (e.key == key) {
                return &e;
            }
        }
        return nullptr;
    }

private:
    std::vector<std::forward_list<Entry>> buckets_;
    const char* duplicateMessage_;
    int count_ = 0;
};

// Text to integer.
class cmcHash : public cmcHashTable<int> {
public:
    explicit cmcHash(int bucketCount = 0) : cmcHashTable<int>(bucketCount, "Overlapped Hash table.") {}
};

// Text to record (not owned).
template <typename Record>
class cmcHash2 : public cmcHashTable<Record*> {
public:
    explicit cmcHash2(int bucketCount = 0) : cmcHashTable<Record*>(bucketCount, "Overlapped Hash2 table.") {}
};
