/*
 * Spreads each key's signed bytes over the buckets: every byte doubles the running hash and adds
 * the byte plus a shift that halves before each odd next byte.
 */
#include "core/cmcHashTable.h"

uint32_t cmcHashBucket(std::string_view key, int bucketCount)
{
    if (bucketCount <= 0) {
        // Matches the table constructor's fallback count, so both sides agree on the bucket count.
        bucketCount = 1031;
    }
    const int half = bucketCount / 2;
    int s = half;
    uint32_t h = 0;
    for (size_t i = 0; i < key.size(); ++i) {
        const auto c = static_cast<int32_t>(static_cast<signed char>(key[i]));
        h = 2 * h + static_cast<uint32_t>(s) + static_cast<uint32_t>(c);
        const bool nextOdd = i + 1 < key.size() && (static_cast<unsigned char>(key[i + 1]) & 1) != 0;
        if (nextOdd) {
            s /= 2;
            if (s == 0) {
                s = half;
            }
        }
    }
    return h % static_cast<uint32_t>(bucketCount);
}
