#pragma once

// What came of packing the working areas into the radio's own layout.
enum class [[nodiscard]] PackResult {
    // The radio layout is complete: the image may go to a radio or a file.
    Packed,
    // Nothing asked for a pack (an image normalised after a read or a load).
    NotPacked,
    // The banks hold more channels than the channel area, or a block, the
    // directory or the end marker ran past the radio's memory. What was
    // written up to then stays: the image must not be written anywhere.
    DoesNotFit,
    // The image, or the template it is repaired over, is too small to be a
    // working image.
    NotAnImage,
};

// True when the image is half-packed or no image at all.
[[nodiscard]] constexpr bool PackFailed(PackResult result)
{
    return result == PackResult::DoesNotFit || result == PackResult::NotAnImage;
}
