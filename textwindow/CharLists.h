#pragma once
#include <string>
#include <string_view>

// The message window's character lists from system-file records 2 to 4:
// "AH:" and "AL:" (characters that may not begin a line) and "WC:" (the
// reveal pauses after them). Each is a byte string of plain pairs.
struct CharLists {
    std::string BreakListAH;
    std::string BreakListAL;
    std::string WaitChars;

    // Takes the three record texts as stored (each read up to its first 0).
    void Parse(std::string_view rec2, std::string_view rec3, std::string_view rec4);
    // 2 when the pair occurs in the "AL:" list, else 1 in the "AH:" list, else 0.
    int BreakClassOf(uint8_t first, uint8_t second) const;
    bool IsWaitChar(uint8_t first, uint8_t second) const;

    // One list: the pairs after the first occurrence of the key, without the
    // record's line ends. A record without its key gives an empty list.
    static std::string ParseList(std::string_view record, std::string_view key);
    // The pair as a C string (up to its first 0 byte) as a substring of list.
    static bool Contains(const std::string& list, uint8_t first, uint8_t second);
};
