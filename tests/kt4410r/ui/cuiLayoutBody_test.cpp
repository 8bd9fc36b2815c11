#include "core/cmcGTex.h"
#include "ui/cuiLayoutBody.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A node of the shape the reader builds, printed as "A(B,C),D".
struct Node {
    std::string text;
    std::vector<std::unique_ptr<Node>> children;
};

std::string Print(const std::vector<std::unique_ptr<Node>>& nodes)
{
    std::string out;
    for (const auto& n : nodes) {
        if (!out.empty()) {
            out += ",";
        }
        out += n->text;
        if (!n->children.empty()) {
            out += "(" + Print(n->children) + ")";
        }
    }
    return out;
}

struct Reader {
    explicit Reader(std::vector<std::string> body)
    {
        std::vector<std::string> lines{"#Body"};
        lines.insert(lines.end(), body.begin(), body.end());
        lines.push_back("#End_Of_Ovl");
        texts.UseStrings(lines);
    }
    int Read(int first = 0)
    {
        std::function<Node*(Node*, const std::string&)> add = [this](Node* parent, const std::string& line) {
            auto& list = parent != nullptr ? parent->children : top;
            list.push_back(std::make_unique<Node>(Node{std::string(cuiLayoutBody::Split(line).markup), {}}));
            return list.back().get();
        };
        return cuiLayoutBody::ReadLevel<Node*>(texts, "Body", first, nullptr, add);
    }
    cmcGTex texts;
    std::vector<std::unique_ptr<Node>> top;
};

}  // namespace

TEST(LayoutBodyTest, SplitCountsPlusesAndSkipsOneMarkerCharacter)
{
    struct Case {
        const char* line;
        int depth;
        const char* markup;
    } cases[] = {
        {"-Root", 0, "Root"},
        {"XRoot", 0, "Root"},  // the marker may be anything
        {"+-Child", 1, "Child"},
        {"+++*{(%.CL_Null)}Deep", 3, "{(%.CL_Null)}Deep"},
        {"++", 2, ""},  // only pluses: nothing to skip, empty mark-up
        {"", 0, ""},
        {"-", 0, ""},
        {"+", 1, ""},
        {"--", 0, "-"},  // a menu separator line
    };
    for (const Case& c : cases) {
        const auto s = cuiLayoutBody::Split(c.line);
        EXPECT_EQ(s.depth, c.depth) << c.line;
        EXPECT_EQ(s.markup, c.markup) << c.line;
    }
}

TEST(LayoutBodyTest, ReadLevelNestsByDepth)
{
    struct Case {
        std::vector<std::string> body;
        const char* shape;
        int used;
    } cases[] = {
        // One "+" under none is a child; the next line without "+" its parent's sibling.
        {{"-A", "+-B", "-C", "#"}, "A(B),C", 3},
        {{"-A", "+-B", "++-C", "+-D", "-E", "#"}, "A(B(C),D),E", 5},
        // A jump of two levels still nests under the node made last.
        {{"-A", "++-B", "+-C", "-D", "#"}, "A(B,C),D", 4},
        // A body that ends deep.
        {{"-A", "+-B", "++-C", "#"}, "A(B(C))", 3},
        {{"#"}, "", 0},
        // A first line deeper than the rest: the shallower line ends the level.
        {{"+-A", "+-B", "-C", "#"}, "A,B", 2},
    };
    for (const Case& c : cases) {
        Reader r(c.body);
        EXPECT_EQ(r.Read(), c.used) << c.shape;
        EXPECT_EQ(Print(r.top), c.shape);
    }
}

TEST(LayoutBodyTest, ReadLevelFromAnInnerLineReadsOnlyThatLevel)
{
    Reader r({"-A", "+-B", "+-C", "++-D", "-E", "#"});
    EXPECT_EQ(r.Read(1), 3);  // B, C and D; E is shallower
    EXPECT_EQ(Print(r.top), "B,C(D)");
}

TEST(LayoutBodyTest, CountLinesStopsAtTheHashLine)
{
    Reader r({"New", "-", "/", "Open", "# end", "Never"});
    EXPECT_EQ(cuiLayoutBody::CountLines(r.texts, "Body"), 4);
    Reader empty({"#"});
    EXPECT_EQ(cuiLayoutBody::CountLines(empty.texts, "Body"), 0);
}
