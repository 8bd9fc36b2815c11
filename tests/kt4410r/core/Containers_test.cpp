/*
 * Checks the core containers through their public calls: the string hash tables cmcHash and
 * cmcHash2, the comma-split block cmcScrBlock and the recent-files list cmcRecent. Fatal errors
 * are caught as exceptions through FatalThrows, so a refused duplicate can be matched by its
 * message and the table inspected afterwards.
 */
#include "core/cmcHashTable.h"
#include "core/cmcRecent.h"
#include "core/cmcScrBlock.h"
#include "testsupport/FatalThrows.h"

#include <gtest/gtest.h>

TEST(cmcHash, ZeroBucketsMeans1031AndLookupsAreExact)
{
    cmcHash h(0);
    EXPECT_EQ(h.BucketCount(), 1031);
    h.Add("clRed", 0xFF);
    h.Add("clBlue", 7);
    // Lookups are exact byte matches, so a different case or an empty key finds nothing.
    ASSERT_NE(h.Find("clRed"), nullptr);
    EXPECT_EQ(h.Find("clRed")->value, 0xFF);
    EXPECT_EQ(h.Find("clred"), nullptr);
    EXPECT_EQ(h.Find(""), nullptr);
    // The duplicate is refused with a fatal message and adds nothing: the count stays at the two
    // earlier entries.
    EXPECT_FATAL(h.Add("clRed", 1), "Overlapped Hash table.");
    EXPECT_EQ(h.Count(), 2);
}

TEST(cmcHash, BucketRule)
{
    // s = 5 for 10 buckets; "ab": h = 0*2 + 5 + 'a'(97) = 102, then 'b' is even so s stays;
    // h = 204 + 5 + 98 = 307 -> bucket 7. "ac": after 'a' the next byte 'c' is odd, s = 2;
    // h = 204 + 2 + 99 = 305 -> bucket 5.
    EXPECT_EQ(cmcHashBucket("ab", 10), 7u);
    EXPECT_EQ(cmcHashBucket("ac", 10), 5u);
    // Bytes of multi-byte characters count as signed.
    EXPECT_EQ(cmcHashBucket("\xFF", 10), static_cast<uint32_t>(5 - 1) % 10);
}

TEST(cmcHash2, RecordsAndDuplicates)
{
    int a = 1;
    int b = 2;
    // cmcHash2 keeps the pointers it is given, so a and b must outlive h; Find hands back the same
    // pointer that was added.
    cmcHash2<int> h(101);
    h.Add("a", &a);
    h.Add("b", &b);
    EXPECT_EQ(h.Find("b")->value, &b);
    EXPECT_FATAL(h.Add("a", &b), "Overlapped Hash2 table.");
}

TEST(cmcScrBlock, SplitsNameAndItems)
{
    struct Case {
        const char* text;
        const char* name;
        std::vector<std::string> items;
    };
    // Reading the table: a name is split off the first word, as in "Bank 1, 2"; the third text
    // starts with blanks and gets no name, its items are trimmed only at their outer ends (the
    // inner tab stays) and an empty item between two commas is kept; a text with no items still
    // has one empty item.
    const Case cases[] = {
        {"Bank 1, 2", "Bank", {"1", "2"}},
        {"Bank", "Bank", {""}},
        {"  Sheet\t a ,b,, c ", "", {"Sheet\t a", "b", "", "c"}},
        {"Grid a,b", "Grid", {"a", "b"}},
    };
    for (const auto& c : cases) {
        cmcScrBlock block(c.text);
        EXPECT_EQ(block.Name(), c.name) << c.text;
        ASSERT_EQ(block.Count(), static_cast<int>(c.items.size())) << c.text;
        for (int i = 0; i < block.Count(); ++i) {
            EXPECT_EQ(block.Item(i), c.items[static_cast<size_t>(i)]) << c.text;
        }
        // An index outside 0 to Count() - 1 gives an empty string, not a fatal error.
        EXPECT_EQ(block.Item(block.Count()), "");
        EXPECT_EQ(block.Item(-1), "");
    }
}

TEST(cmcRecent, PushAppendRemoveAndTrim)
{
    cmcRecent r(4);
    // Push adds at the front, so pushing D, C, B, A leaves A, B, C, D; with room for 4, pushing b
    // then drops D from the end.
    for (const char* p : {"D", "C", "B", "A"}) r.Push(p);
    r.Push("b");  // case matters on Linux: b is a different file from B
    EXPECT_EQ(r.Count(), 4);
    EXPECT_EQ(r.Entry(0), "b");
    EXPECT_EQ(r.Entry(1), "A");
    EXPECT_EQ(r.Entry(2), "B");
    EXPECT_EQ(r.Entry(3), "C");
    // Pushing an entry already present moves it to the front instead of adding a copy: b, A, B, C
    // becomes C, b, A, B.
    r.Push("C");
    EXPECT_EQ(r.Entry(0), "C");
    EXPECT_EQ(r.Entry(3), "B");
    // Append moves C from the front to the end: b, A, B, C.
    r.Append("C");
    EXPECT_EQ(r.Entry(3), "C");
    r.Remove("C");
    EXPECT_EQ(r.Count(), 3);
    r.Clear();
    EXPECT_EQ(r.Count(), 0);
}

TEST(cmcRecent, DisplayName)
{
    cmcRecent r(4);
    r.Push("/home/tech/other/b.zqf");
    r.Push("/home/tech/clones/a.zqf");
    // DisplayName strips the folder, with or without its trailing slash, only from an entry
    // directly inside it; another folder or a differently cased one leaves the full path, and an
    // index past the list gives an empty string.
    EXPECT_EQ(r.DisplayName(0, "/home/tech/clones/"), "a.zqf");
    EXPECT_EQ(r.DisplayName(0, "/home/tech/clones"), "a.zqf");
    EXPECT_EQ(r.DisplayName(1, "/home/tech/clones"), "/home/tech/other/b.zqf");
    EXPECT_EQ(r.DisplayName(0, "/home/tech/Clones"), "/home/tech/clones/a.zqf");
    EXPECT_EQ(r.DisplayName(2, "/"), "");
}
