#pragma once
#include <cstdint>
#include <vector>

// A sized byte image of a radio's memory. Single-byte access checks every
// address and treats a bad one as a fatal internal failure; block operations
// silently ignore a range that does not lie wholly inside the image.
// Multi-byte numbers in the image are big-endian.
class cmcEeprom {
public:
    cmcEeprom() = default;
    cmcEeprom(const cmcEeprom& other) { Assign(other); }
    cmcEeprom& operator=(const cmcEeprom& other)
    {
        if (this != &other) {
            Assign(other);
        }
        return *this;
    }

    // Sets the size to n and clears every byte (also when n is the old size).
    void Resize(int n);
    int Size() const { return static_cast<int>(data_.size()); }
    bool IsValid(int address) const { return address >= 0 && address < Size(); }
    void Fill(uint8_t value);

    void SetByte(int address, uint8_t value);
    uint8_t GetByte(int address) const;

    // Big-endian 16-bit word at address and address + 1 (both checked).
    uint16_t GetWord(int address) const;
    void SetWord(int address, uint16_t value);

    void WriteBlock(int address, const uint8_t* source, int n);
    void ReadBlock(int address, uint8_t* target, int n) const;
    // True when [address, address + n) lies inside the image and n > 0.
    bool IsBlockInside(int address, int n) const;

    void Assign(const cmcEeprom& source);
    bool Equals(const cmcEeprom& other) const;
    bool Differs(const cmcEeprom& other) const { return !Equals(other); }

    // Direct read access for bulk comparisons and checksums.
    const uint8_t* Data() const { return data_.data(); }

private:
    std::vector<uint8_t> data_;
};
