#pragma once
#include "core/cmcTextSource.h"

#include <functional>
#include <string>
#include <string_view>

// The "_Body" entries of trees and menus: one node per line, each line as many
// "+" as the node's depth, one character that is skipped (whatever it is),
// then the node's cell mark-up. A line that begins with "#" ends the body.
class cuiLayoutBody {
public:
    struct Line {
        int depth = 0;
        std::string_view markup;
    };

    // Depth and mark-up of one body line; a line of nothing but "+" (or an
    // empty one) has empty mark-up.
    static Line Split(std::string_view line);
    static bool IsEnd(std::string_view line) { return !line.empty() && line.front() == '#'; }
    // Number of lines before the one that begins with "#".
    static int CountLines(cmcTextSource& texts, std::string_view entry);

    // Reads one level of the body entry from line `first`: the first line adds
    // a node under parent and sets the level's depth; a deeper line starts the
    // children of the node added last (read as a level of their own); a line
    // less deep, or the "#" line, ends the level. add(parent, line) makes one
    // node from a whole body line and returns it. Returns the lines used.
    template <typename Node>
    static int ReadLevel(cmcTextSource& texts, std::string_view entry, int first, Node parent,
                         const std::function<Node(Node, const std::string&)>& add);
};

template <typename Node>
int cuiLayoutBody::ReadLevel(cmcTextSource& texts, std::string_view entry, int first, Node parent,
                             const std::function<Node(Node, const std::string&)>& add)
{
    int k = 0;
    int levelDepth = 0;
    Node last = Node();
    for (;; ++k) {
        const std::string line = texts.GetLine(entry, first + k);
        if (IsEnd(line)) {
            break;
        }
        const int depth = Split(line).depth;
        if (k == 0) {
            levelDepth = depth;
            last = add(parent, line);
        } else if (depth > levelDepth) {
            // A nested level always uses its first line, so k moves on.
            k += ReadLevel(texts, entry, first + k, last, add) - 1;
        } else if (depth < levelDepth) {
            break;
        } else {
            last = add(parent, line);
        }
    }
    return k;
}
