#pragma once
#include <cstdint>
#include <memory>

// A growable byte buffer, cheap to append to at the end and to consume from
// the front. Growth adds a quarter of the old length beyond what is asked;
// consuming from the front moves nothing until more than 4,096 bytes have gone.
// An index outside the bytes held is a fatal internal failure.
class cmcBuff {
public:
    cmcBuff();
    cmcBuff(const cmcBuff& other);
    cmcBuff& operator=(const cmcBuff& other);
    ~cmcBuff() = default;

    int SetLength(int n);
    int Length() const { return length_; }
    int Capacity() const { return capacity_; }
    uint8_t* Data() { return data_; }
    const uint8_t* Data() const { return data_; }

    void Assign(const cmcBuff& other);
    void Append(const cmcBuff& other);
    void AddByte(uint8_t value);
    uint8_t* At(int i);
    const uint8_t* At(int i) const;
    void Clear();
    void Compact();
    void SetData(const uint8_t* bytes, int n);
    void AddData(const uint8_t* bytes, int n);
    void AddFill(uint8_t value, int n);
    // -1 when empty, else the first byte (0-255), which is removed.
    int PopFront();

    // How many times the consumed front space was given back (for tests of the
    // compaction rule).
    int CompactCount() const { return compactCount_; }

private:
    void Reset();

    std::unique_ptr<uint8_t[]> block_;
    uint8_t* data_ = nullptr;
    int length_ = 0;
    int capacity_ = 0;
    uint8_t fill_ = 0;
    int compactCount_ = 0;
};
