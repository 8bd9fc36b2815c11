/*
 * A byte buffer kept as an owned block plus a data pointer into it. data_ moves ahead of the
 * block's start as PopFront consumes bytes, and capacity_ counts only the bytes from data_ onward.
 * Every growing call goes through SetLength, which reallocates when the new length passes
 * capacity_ and fills the new space with fill_. Compact copies the live bytes to a fresh block
 * that fits them exactly.
 */
#include "core/cmcBuff.h"

#include "platform/FatalError.h"

#include <cstring>

namespace {
// How many consumed bytes PopFront may leave in front of data_ before Compact reclaims them.
constexpr int kCompactThreshold = 4096;
}

cmcBuff::cmcBuff()
{
    Reset();
}

cmcBuff::cmcBuff(const cmcBuff& other)
{
    Reset();
    Assign(other);
}

cmcBuff& cmcBuff::operator=(const cmcBuff& other)
{
    if (this != &other) {
        Assign(other);
    }
    return *this;
}

void cmcBuff::Reset()
{
    // Even an empty buffer owns one zero byte, so data_ is never null.
    block_ = std::make_unique<uint8_t[]>(1);
    block_[0] = 0;
    data_ = block_.get();
    length_ = 0;
    capacity_ = 1;
    fill_ = 0;
}

int cmcBuff::SetLength(int n)
{
    if (n < 0) {
        platform::Fatal("Out of cmcBuff element !");
    }
    // The new block is n plus a quarter of the current length. Example: length 100 growing to 150
    // with capacity 120 allocates 150 + 25 = 175 bytes.
    if (n > capacity_) {
        // Computed in 64 bits: a huge request must not wrap to a small block.
        long long c = static_cast<long long>(n) + length_ / 4;
        if (c > 0x7FFFFFFF) {
            c = n;
        }
        if (c <= 0) {
            c = 1;
        }
        auto fresh = std::make_unique<uint8_t[]>(static_cast<size_t>(c));
        if (length_ > 0) {
            std::memcpy(fresh.get(), data_, static_cast<size_t>(length_));
        }
        std::memset(fresh.get() + length_, fill_, static_cast<size_t>(c - length_));
        block_ = std::move(fresh);
        data_ = block_.get();
        capacity_ = static_cast<int>(c);
    }
    // Shrinking only changes length_; the block and capacity_ stay as they are.
    length_ = n;
    return length_;
}

void cmcBuff::Assign(const cmcBuff& other)
{
    if (this == &other) {
        return;
    }
    SetLength(other.length_);
    if (other.length_ > 0) {
        std::memcpy(data_, other.data_, static_cast<size_t>(other.length_));
    }
}

void cmcBuff::Append(const cmcBuff& other)
{
    if (this == &other) {
        // Appending a buffer to itself copies it first, because growing may replace the block that
        // the source bytes live in.
        const cmcBuff copy(other);
        AddData(copy.data_, copy.length_);
        return;
    }
    AddData(other.data_, other.length_);
}

void cmcBuff::AddByte(uint8_t value)
{
    const int at = length_;
    SetLength(length_ + 1);
    data_[at] = value;
}

uint8_t* cmcBuff::At(int i)
{
    if (i < 0 || i >= length_) {
        platform::Fatal("Out of cmcBuff element !");
    }
    return data_ + i;
}

const uint8_t* cmcBuff::At(int i) const
{
    if (i < 0 || i >= length_) {
        platform::Fatal("Out of cmcBuff element !");
    }
    return data_ + i;
}

void cmcBuff::Clear()
{
    Reset();
}

void cmcBuff::Compact()
{
    // An empty buffer still gets a one-byte block, as Reset gives it.
    const int size = length_ > 0 ? length_ : 1;
    auto fresh = std::make_unique<uint8_t[]>(static_cast<size_t>(size));
    fresh[0] = 0;
    if (length_ > 0) {
        std::memcpy(fresh.get(), data_, static_cast<size_t>(length_));
    }
    block_ = std::move(fresh);
    data_ = block_.get();
    capacity_ = size;
    ++compactCount_;
}

void cmcBuff::SetData(const uint8_t* bytes, int n)
{
    SetLength(0);
    AddData(bytes, n);
}

void cmcBuff::AddData(const uint8_t* bytes, int n)
{
    if (bytes == nullptr || n <= 0) {
        return;
    }
    const int at = length_;
    SetLength(length_ + n);
    // memmove allows the source and destination ranges to overlap.
    std::memmove(data_ + at, bytes, static_cast<size_t>(n));
}

void cmcBuff::AddFill(uint8_t value, int n)
{
    if (n <= 0) {
        return;
    }
    const int at = length_;
    SetLength(length_ + n);
    std::memset(data_ + at, value, static_cast<size_t>(n));
}

int cmcBuff::PopFront()
{
    if (length_ <= 0) {
        return -1;
    }
    // The byte is read as unsigned, so values run from 0 to 255 and -1 stays free to mean empty.
    const int value = *data_;
    ++data_;
    --capacity_;
    --length_;
    // Example: after 4,097 pops with no reallocation in between, the offset passes 4,096 and
    // Compact copies the remaining bytes to a fresh block.
    if (data_ - block_.get() > kCompactThreshold) {
        Compact();
    }
    return value;
}
