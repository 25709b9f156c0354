// Shared lists, well formed and malformed, with what a reader must get from
// them: used by the reader test under Windows and natively.
#pragma once

#include <string>
#include <vector>

struct ListCase {
    const char* label;
    std::u16string content;            // the list's units (the section holds nothing else)
    unsigned itemCount;                // records asked for
    std::vector<std::u16string> read;  // kind + name of each record read, in order
    bool bad;                          // reading stops at a malformed record
};

inline std::u16string Repeat(char16_t c, size_t n) { return std::u16string(n, c); }

inline std::vector<ListCase> ListCases() {
    std::u16string longest = Repeat(u'n', 259);
    return {
        {"two records", u"0040dir0021a", 2, {u"0dir", u"1a"}, false},
        {"fewer asked than present", u"0040dir0021a", 1, {u"0dir"}, false},
        {"nothing asked", u"0021a", 0, {}, false},
        {"259-unit name", u"2601" + longest, 1, {u"1" + longest}, false},
        {"other kind kept as stored", u"0037xy", 1, {u"7xy"}, false},
        {"more asked than present", u"0021a0021b", 3, {u"1a", u"1b"}, true},
        {"length not digits", u"0x31a", 1, {}, true},
        {"length with a blank", u" 031a", 1, {}, true},
        {"length 0", u"0000031a", 1, {}, true},
        {"length runs past the section", u"0021a0091abc", 2, {u"1a"}, true},
        {"length field cut by the end", u"0021a00", 2, {u"1a"}, true},
        {"name over 259", u"2611" + longest + u"n", 1, {}, true},
        {"empty name", u"0011", 1, {}, true},
        {"dot", u"0021.", 1, {}, true},
        {"dot dot", u"0030..", 1, {}, true},
        {"dots and blanks only", u"0040. .", 1, {}, true},
        {"backslash", u"0040a\\b", 1, {}, true},
        {"slash", u"0040a/b", 1, {}, true},
        {"drive colon", u"0041c:x", 1, {}, true},
        {"wildcard", u"0021*", 1, {}, true},
        {"zero unit inside the name", std::u16string(u"0041a") + u'\0' + u"b", 1, {}, true},
        {"bad record after good ones", u"0021a0021.0021c", 3, {u"1a"}, true},
    };
}
