#pragma once
#include <string>
#include <string_view>

// Keyed lines of the overlay texts, as the cell mark-up and the choice lists
// read them. A key or line that cannot be found is a fatal internal failure of
// the implementation, never a soft result.
class cmcTextSource {
public:
    virtual ~cmcTextSource() = default;
    virtual std::string GetLine(std::string_view key, int n) = 0;
    // Whether key has an entry, for the few readers to whom a missing entry
    // means "empty" (a sheet without style or basic cell). Sources that cannot
    // tell say yes, so a lookup stays fatal as before.
    virtual bool HasKey(std::string_view key)
    {
        (void)key;
        return true;
    }
};
