/*
 * Parses one cell's mark-up from a '|'-separated layout line into a cmcCellObj. SplitCell cuts off
 * the cell's text, and Parse sets the parent and takes inherited defaults. Unless only splitting,
 * Parse then runs a Run over the text, which separates the parts inside braces (attributes) from
 * the rest (the caption). Attributes are single characters for alignment and flags, or
 * parenthesised groups for cell-model includes, colour, font, a link to another cell, counters,
 * image index, popup menu and flag bits. The counters array is lent to the cell only while the
 * parse runs.
 */
#include "core/cmcCellMarkup.h"

#include "core/cmcCellNames.h"
#include "core/cmcTextSource.h"
#include "platform/FatalError.h"

#include <climits>
#include <string>

namespace {

// The message for every malformed counter reference, and for a counter reference in a parse that
// has no counters.
constexpr const char* kCounterError = "Ch No. Error";
// Includes may nest (a cell model naming another); a layout whose models
// include each other in a circle would otherwise never end.
constexpr int kMaxIncludeDepth = 16;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Blanks and control characters, as the caption trim sees them.
bool IsTrimmed(char c)
{
    // The byte is compared as unsigned, so bytes 0x80 and above (parts of multi-byte characters)
    // are never trimmed.
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F;
}

std::string_view SkipLeadingBlanks(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    return s;
}

std::string_view TrimName(std::string_view s)
{
    s = SkipLeadingBlanks(s);
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// The leading decimal number of s, as C's atoi reads it (blanks, sign,
// digits; nothing numeric gives 0), held inside int.
int LeadingInt(std::string_view s)
{
    size_t i = 0;
    // Besides blanks and tabs, the bytes '\n' through '\r' (newline, vertical tab, form feed,
    // carriage return) are skipped, as atoi skips whitespace.
    while (i < s.size() && (IsBlank(s[i]) || (s[i] >= '\n' && s[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    long long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        // Clamping at INT_MAX + 1 bounds the magnitude yet still lets "-2147483648" give INT_MIN;
        // a positive value past INT_MAX comes back as INT_MAX.
        if (v > static_cast<long long>(INT_MAX) + 1) {
            v = static_cast<long long>(INT_MAX) + 1;
        }
    }
    v = negative ? -v : v;
    return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

// n per cent of current, never less than 1 in size and keeping its sign.
int Percent(int current, int n)
{
    // A negative percentage counts as 0, which the rule below turns into plus or minus 1. Example:
    // current 12 with n 50 gives 6; current 12 with n 5 gives 0, then 1; current -3 with n 10
    // gives -1; current 0 gives 1.
    if (n < 0) {
        n = 0;
    }
    long long r = static_cast<long long>(current) * n / 100;
    if (r == 0) {
        r = current < 0 ? -1 : 1;
    }
    if (r > INT_MAX) {
        return INT_MAX;
    }
    return r < INT_MIN ? INT_MIN : static_cast<int>(r);
}

// A height or size field: a number, or "%" n per cent of the current value;
// 0 when the field leaves the value as it is.
int Measure(std::string_view field, int current)
{
    // Example: "%150" with current 12 gives 18, "14" gives 14, and an empty or non-numeric field
    // gives 0, which callers take as "leave the value as it is".
    if (!field.empty() && field.front() == '%') {
        return Percent(current, LeadingInt(field.substr(1)));
    }
    return LeadingInt(field);
}

// A height (pixels) or size (points) past this no screen or printer shows:
// the layout is wrong.
constexpr int kMaxFontMeasure = 1000;

int CheckedFontMeasure(int v)
{
    // Both signs are bounded. Example: 1000 and -1000 pass; 1001 and -1001 are fatal.
    if (v > kMaxFontMeasure || v < -kMaxFontMeasure) {
        platform::Fatal("Illegal font size.");
    }
    return v;
}

void ApplyStyle(cmcFont& font, std::string_view field)
{
    // Styles are names joined by '+'. The first known name clears the old style before bits are
    // OR-ed in, so known names replace the style, while a field with no known name leaves it
    // untouched.
    bool first = true;
    while (true) {
        const size_t plus = field.find('+');
        if (auto style = FontStyleByName(TrimName(field.substr(0, plus)))) {
            if (first) {
                font.style = 0;
                first = false;
            }
            font.style |= static_cast<uint8_t>(*style);
        }
        if (plus == std::string_view::npos) {
            return;
        }
        field.remove_prefix(plus + 1);
    }
}

// "charset,face,colour,height,size,style,pitch": an empty or unknown field
// leaves its property.
void ApplyFontSpec(cmcFont& font, std::string_view spec)
{
    // At most seven fields are read. Anything after a seventh comma is ignored, and fewer fields
    // leave the later properties alone. Example: ",,,%50" sets the height to half its current
    // value.
    for (int n = 0; n < 7; ++n) {
        const size_t comma = spec.find(',');
        // field keeps its trailing blanks for Measure and ApplyStyle. name is trimmed at both ends
        // for the table lookups and the face.
        const std::string_view field = SkipLeadingBlanks(spec.substr(0, comma));
        const std::string_view name = TrimName(field);
        switch (n) {
        case 0:
            if (auto v = CharsetByName(name)) {
                font.charset = static_cast<int>(*v);
            }
            break;
        case 1:
            if (!name.empty()) {
                font.face = std::string(name);
            }
            break;
        case 2:
            if (auto v = ColourByName(name)) {
                font.colour = *v;
            }
            break;
        case 3:
            // Because Measure returns 0 for "leave it", a height of exactly 0 cannot be set
            // through the mark-up.
            if (int h = Measure(field, font.height); h != 0) {
                font.height = CheckedFontMeasure(h);
            }
            break;
        case 4:
            // A percentage here is taken of the font's current Size(), and the result is applied
            // through SetSize.
            if (int s = Measure(field, font.Size()); s != 0) {
                font.SetSize(CheckedFontMeasure(s));
            }
            break;
        case 5:
            ApplyStyle(font, field);
            break;
        case 6:
            if (auto v = PitchByName(name)) {
                font.pitch = static_cast<int>(*v);
            }
            break;
        }
        if (comma == std::string_view::npos) {
            return;
        }
        spec.remove_prefix(comma + 1);
    }
}

// The end of a group that starts after "(": the next ")" not escaped by "\".
size_t GroupEnd(std::string_view text, size_t from)
{
    // A backslash skips the character after it, so "\)" does not end the group. Without a closing
    // ')' the group runs to the end of text.
    size_t i = from;
    while (i < text.size()) {
        if (text[i] == '\\') {
            i += 2;
        } else if (text[i] == ')') {
            return i;
        } else {
            ++i;
        }
    }
    return text.size();
}

std::string WithoutBackslashes(std::string_view s)
{
    std::string out;
    for (char c : s) {
        if (c != '\\') {
            out += c;
        }
    }
    return out;
}

}  // namespace

// One cell's parse: the cell, where its names and includes come from.
class cmcCellMarkup::Run {
public:
    Run(const cmcCellMarkup& markup, cmcCellObj& cell) : markup_(markup), cell_(cell) {}

    void Cell(std::string_view text)
    {
        // Braces switch between attribute text and caption text and may occur several times. A '{'
        // while inside, or a '}' while outside, is kept as a character of that part. A backslash
        // does not stop a brace from switching.
        std::string attributes;
        std::string plain;
        bool inside = false;
        for (char c : text) {
            if (!inside && c == '{') {
                inside = true;
            } else if (inside && c == '}') {
                inside = false;
            } else {
                (inside ? attributes : plain) += c;
            }
        }
        // Attributes run before the caption, so a counter changed by "(@chN++)" already has its
        // new value when "\(@chN)" in the caption reads it.
        Attributes(attributes, 0);
        Text(plain);
    }

private:
    void Attributes(std::string_view text, int depth)
    {
        // negate applies only to the very next single-character attribute; an escape or a group in
        // between clears it. Example: "!W" clears kGrowWidth, while "!(x)W" sets it.
        bool negate = false;
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '\\') {
                ++i;  // the next character is plain text here: no effect
                negate = false;
                continue;
            }
            if (c == '(') {
                const size_t end = GroupEnd(text, i + 1);
                Group(text.substr(i + 1, end - (i + 1)), depth);
                // i lands on the ')' and the loop's ++i steps past it; with no ')' the loop ends.
                i = end;
                negate = false;
                continue;
            }
            if (c == '!') {
                negate = true;
                continue;
            }
            Attribute(c, negate);
            negate = false;
        }
    }

    void Attribute(char c, bool negate)
    {
        auto& layout = cell_.layoutFlags;
        auto setBits = [negate](uint8_t& flags, uint8_t bit) {
            flags = negate ? static_cast<uint8_t>(flags & ~bit) : static_cast<uint8_t>(flags | bit);
        };
        // align replaces one alignment field: the horizontal value at shift 0 and the vertical
        // value at shift 2, each 0 to 2. Negation does not affect alignment.
        auto align = [&layout](uint8_t mask, int shift, int v) {
            layout = static_cast<uint8_t>((layout & ~mask) | (v << shift));
        };
        switch (c) {
        case '<': align(cmcCellObj::kAlignHMask, 0, 0); break;
        case '^': align(cmcCellObj::kAlignHMask, 0, 1); break;
        case '>': align(cmcCellObj::kAlignHMask, 0, 2); break;
        case '~': align(cmcCellObj::kAlignVMask, 2, 0); break;
        case '-': align(cmcCellObj::kAlignVMask, 2, 1); break;
        case '_': align(cmcCellObj::kAlignVMask, 2, 2); break;
        case '+': setBits(layout, cmcCellObj::kContinued); break;
        case 'W': setBits(layout, cmcCellObj::kGrowWidth); break;
        case 'H': setBits(layout, cmcCellObj::kGrowHeight); break;
        case 'B': setBits(layout, cmcCellObj::kBottomRule); break;
        case 'S': setBits(cell_.stateFlags, cmcCellObj::kSelectable); break;
        case 'T': setBits(cell_.stateFlags, cmcCellObj::kJoined); break;
        // Unknown characters, blanks included, are ignored.
        default: break;
        }
    }

    static std::string_view AfterEquals(std::string_view content, bool& found)
    {
        const size_t eq = content.find('=');
        found = eq != std::string_view::npos;
        // Everything after the first '=' is returned untrimmed, so "Color= x" looks up " x".
        return found ? content.substr(eq + 1) : std::string_view();
    }

    void Group(std::string_view content, int depth)
    {
        bool eq = false;
        // Keywords match as prefixes and are tried in this order. A group that matches none of
        // them is ignored.
        if (content.starts_with('$')) {
            Include(content.substr(1), depth);
        } else if (content.starts_with("Color")) {
            const auto name = AfterEquals(content, eq);
            if (auto colour = eq ? ColourByName(name) : std::nullopt) {
                cell_.colour = *colour;
            }
        } else if (content.starts_with("Font")) {
            const auto spec = AfterEquals(content, eq);
            if (eq) {
                ApplyFontSpec(OwnFont(), spec);
            }
        } else if (content.starts_with('%')) {
            Link(content.substr(1));
        } else if (content.starts_with('@')) {
            CounterGroup(content);
        } else if (content.starts_with("ImageIndex")) {
            const auto number = AfterEquals(content, eq);
            if (eq) {
                cell_.imageIndex = LeadingInt(number);
            }
        } else if (content.starts_with("PopupMenu")) {
            const auto name = AfterEquals(content, eq);
            if (eq) {
                cell_.popupMenuName = std::string(name);
            }
        } else if (content.starts_with("Flag")) {
            FlagGroup(content);
        }
    }

    void Include(std::string_view name, int depth)
    {
        const std::string key = "CellModel_" + std::string(name);
        // depth is 0 for the cell's own attributes, so the 17th nested include is fatal, which
        // ends any circle of models.
        if (depth >= kMaxIncludeDepth) {
            platform::Fatal("Cannot include the cell model.\n'" + key + "'");
        }
        const std::string text = markup_.texts_.GetLine(key, 0);
        Attributes(text, depth + 1);
    }

    cmcFont& OwnFont()
    {
        // A cell gets its own font only when a Font group is applied. The face and height come
        // from the parent's own font when it has one; every other property starts as in a new
        // cmcFont.
        if (!cell_.font) {
            cell_.font = std::make_unique<cmcFont>();
            // A new own font starts from the parent's face and height.
            if (cell_.parent != nullptr && cell_.parent->font) {
                cell_.font->face = cell_.parent->font->face;
                cell_.font->height = cell_.parent->font->height;
            }
        }
        return *cell_.font;
    }

    void FlagGroup(std::string_view content)
    {
        // The group must read "FlagN=V": index 4 a digit 0-5, index 5 '=', index 6 '0' or '1'.
        // Later characters are ignored.
        if (content.size() < 7 || content[5] != '=') {
            return;
        }
        const char n = content[4];
        const char v = content[6];
        if (n < '0' || n > '5' || (v != '0' && v != '1')) {
            return;
        }
        // Digit n selects state bit n + 2. Example: Flag0 is 0x04 and Flag5 is 0x80.
        const auto bit = static_cast<uint8_t>(1u << (n - '0' + 2));
        cell_.stateFlags = v == '1' ? static_cast<uint8_t>(cell_.stateFlags | bit)
                                    : static_cast<uint8_t>(cell_.stateFlags & ~bit);
    }

    // "@ch" and one digit at the start of s; the counter it names. Anything
    // else, or a parse without counters, is fatal.
    int& CounterAt(std::string_view s, size_t& used)
    {
        // A second digit after "@chN" is fatal, so only counters 0 to 9 can be named. Example:
        // "@ch3" picks counter 3, while "@ch12" fails.
        const bool ok = s.size() >= 4 && s.starts_with("@ch") && s[3] >= '0' && s[3] <= '9' &&
                        (s.size() == 4 || s[4] < '0' || s[4] > '9');
        if (!ok || cell_.counters == nullptr) {
            platform::Fatal(kCounterError);
        }
        used = 4;
        return (*cell_.counters)[static_cast<size_t>(s[3] - '0')];
    }

    void CounterGroup(std::string_view content)
    {
        size_t used = 0;
        int& counter = CounterAt(content, used);
        const auto op = SkipLeadingBlanks(content.substr(used));
        if (op.starts_with("++")) {
            // The increment goes through unsigned arithmetic, so INT_MAX wraps to INT_MIN without
            // signed overflow.
            counter = static_cast<int>(static_cast<unsigned>(counter) + 1u);
        } else if (op.starts_with('=')) {
            // Any operator other than "++" or "=" leaves the counter unchanged.
            counter = LeadingInt(op.substr(1));
        }
    }

    // "%" Category "." Cell "[" index "]" ":" text, every part optional.
    void Link(std::string_view s)
    {
        // A '.' separates the category only when it comes before any '[' or ':' and is not
        // preceded by a backslash. Example: "Cat.Cell[2]:txt" looks up category "Cat".
        const size_t stop = s.find_first_of(".[:");
        if (stop != std::string_view::npos && s[stop] == '.' && (stop == 0 || s[stop - 1] != '\\')) {
            cell_.category = markup_.names_.CategoryIndexOf(s.substr(0, stop));
            s.remove_prefix(stop + 1);
        }
        const size_t nameEnd = std::min(s.find_first_of("[:"), s.size());
        // The cell id is always assigned, even when the name is empty.
        cell_.cellId = markup_.names_.CellIndexOf(s.substr(0, nameEnd));
        s.remove_prefix(nameEnd);
        if (s.starts_with('[')) {
            // The index ends at the first ']' or ':'. Only the part up to that point is removed,
            // so a ']' stays in s; the colon search below steps over it.
            const size_t close = std::min(s.find_first_of("]:"), s.size());
            const auto inner = s.substr(1, close - 1);
            size_t used = 0;
            // A counter index takes the counter's current value, including any change made earlier
            // in this cell's attributes.
            cell_.index = inner.starts_with('@') ? CounterAt(inner, used) : LeadingInt(inner);
            if (cell_.index < 0 || cell_.index > kMaxCellIndex) {
                platform::Fatal("Illegal cell index.");
            }
            s.remove_prefix(close);
        }
        if (const size_t colon = s.find(':'); colon != std::string_view::npos) {
            // The text after the first ':' has its backslashes dropped rather than interpreted.
            cell_.linkText = WithoutBackslashes(s.substr(colon + 1));
        }
    }

    // "\(@chN+k)": the counter plus k in decimal, at most six characters.
    size_t CounterText(std::string_view text, size_t from, std::string& out)
    {
        // Blanks in the expression are removed first, so "@ch1 + 2" also works; without a ')' the
        // expression runs to the end. Example: with counter 1 at 9, "\(@ch1+2)" gives "11".
        const size_t close = std::min(text.find(')', from), text.size());
        std::string expr;
        for (char c : text.substr(from, close - from)) {
            if (!IsBlank(c)) {
                expr += c;
            }
        }
        size_t used = 0;
        // long long holds the counter plus k with no overflow, even when both are near INT_MAX.
        long long value = CounterAt(expr, used);
        const std::string_view tail = std::string_view(expr).substr(used);
        if (tail.starts_with('+')) {
            value += LeadingInt(tail.substr(1));
        }
        // Only the first six characters are kept: 1234567 gives "123456", and a minus sign counts
        // as one of the six.
        out += std::to_string(value).substr(0, 6);
        return close;
    }

    void Text(std::string_view text)
    {
        // Blanks and control characters are trimmed before escapes are read, so an escaped "\_" at
        // either end survives as a space.
        while (!text.empty() && IsTrimmed(text.front())) {
            text.remove_prefix(1);
        }
        while (!text.empty() && IsTrimmed(text.back())) {
            text.remove_suffix(1);
        }
        if (text.empty()) {
            return;  // the inherited caption stands
        }
        std::string caption;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\\') {
                caption += text[i];
                continue;
            }
            // A lone trailing backslash is dropped.
            if (++i == text.size()) {
                break;
            }
            switch (text[i]) {
            case '(': i = CounterText(text, i + 1, caption); break;
            case 'n':
            case 'N': caption += '\n'; break;
            case '_': caption += ' '; break;
            // Any other escaped character stands for itself. Example: "\\" gives one backslash and
            // "\|" gives "|".
            default: caption += text[i]; break;
            }
        }
        cell_.caption = std::move(caption);
    }

    const cmcCellMarkup& markup_;
    cmcCellObj& cell_;
};

std::string_view cmcCellMarkup::SplitCell(std::string_view line, std::string_view& cell)
{
    // Returns the rest of the line after the first unescaped '|' and puts the text before it into
    // cell; without one, the whole line is the cell and the rest is empty. Escapes are skipped but
    // kept in cell for the parser. Example: "a\|b|c" gives cell "a\|b" and rest "c".
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == '\\') {
            i += 2;
        } else if (line[i] == '|') {
            cell = line.substr(0, i);
            return line.substr(i + 1);
        } else {
            ++i;
        }
    }
    cell = line;
    return {};
}

std::string_view cmcCellMarkup::Parse(cmcCellObj& cell, std::string_view line, const cmcCellObj* parent,
                                      cmcCellCounters* counters, bool splitOnly) const
{
    std::string_view text;
    const std::string_view rest = SplitCell(line, text);
    // A cell passed as its own parent gets none, so inheritance cannot loop back to it.
    cell.parent = parent == &cell ? nullptr : parent;
    // InheritDefaults runs in both modes; splitOnly skips only the applying of the mark-up.
    cell.InheritDefaults();
    if (!splitOnly) {
        cell.counters = counters;
        // The guard clears the borrowed counters when the scope ends, also when it ends by an
        // exception, so the cell never keeps the pointer after Parse.
        struct Leave {
            cmcCellObj& cell;
            ~Leave() { cell.counters = nullptr; }
        } leave{cell};
        Run(*this, cell).Cell(text);
    }
    return rest;
}
