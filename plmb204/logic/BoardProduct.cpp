/*
 * Holds the fixed table of the five products and the checked lookup by menu index. Product takes
 * one from the 1-based index to reach the array slot, and for an index outside 1 to 5 it ends the
 * program instead of returning anything.
 */
#include "logic/BoardProduct.h"

#include "platform/FatalError.h"

namespace plmb204 {

const std::array<BoardProduct, kProductCount>& BoardProducts()
{
    // A function-local static is built once, on the first call, so callers in other files never
    // see it before it is initialised.
    static const std::array<BoardProduct, kProductCount> products{{
        {1, "Alinco EJ-39D", "EJ-39D", "4800,n,8,2", 98, "00E5", TagCodec::Ascii, BoardProtocol::Alinco, false,
         false, false},
        {2, "Tyvo MB-192", "MB-192", "9600,n,8,2", 98, "00E5", TagCodec::Ascii, BoardProtocol::Tyvo, false, false,
         false},
        {3, "Tyvo MB-204 (3G)", "MB-204", "9600,n,8,2", 249, "00E5", TagCodec::Ascii, BoardProtocol::Tyvo, true,
         false, true},
        {4, "Vertex VT-60 (3G)", "VT-60", "9600,n,8,2", 249, "20E5", TagCodec::Vertex, BoardProtocol::Vertex, true,
         true, true},
        {5, "Vertex VTP-50", "VTP-50", "4800,n,8,2", 98, "00E5", TagCodec::Vertex, BoardProtocol::Vertex, false,
         false, false},
    }};
    return products;
}

bool IsProductIndex(int index)
{
    return index >= 1 && index <= kProductCount;
}

const BoardProduct& Product(int index)
{
    if (!IsProductIndex(index)) {
        platform::Fatal("Product " + std::to_string(index) + " does not exist.");
    }
    return BoardProducts()[static_cast<size_t>(index - 1)];
}

}  // namespace plmb204
