#pragma once
#include <any>
#include <cstdint>
#include <string>
#include <vector>

// One answer to a query on the event bus. The answers of one query form a chain
// in answer order. The bus owns the records; they stay valid until the next
// query asked from the same level (see cmcEvMan::Ask).
class cmcEvAns {
public:
    intptr_t value = 0;
    void* object = nullptr;
    // The bus's own copy of an answered byte block (empty for none).
    std::vector<uint8_t> data;
    // A typed answer, copied by value: records that own texts or fonts (a cell,
    // say) travel here as real copies, never as raw bytes.
    std::any item;

    int DataLength() const { return static_cast<int>(data.size()); }
    const uint8_t* Data() const { return data.empty() ? nullptr : data.data(); }

    template <typename T>
    const T* Item() const
    {
        return std::any_cast<T>(&item);
    }

    const cmcEvAns* Next() const { return next_; }
    const cmcEvAns* Prev() const { return prev_; }

private:
    friend class cmcEvMan;
    cmcEvAns* next_ = nullptr;
    cmcEvAns* prev_ = nullptr;
};
