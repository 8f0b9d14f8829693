#pragma once
#include <string>

namespace pack {

// Builds a game folder from a manifest: a UTF-8 text with one statement a
// line ('#' starts a comment line), file names relative to the manifest:
//   caption <text>                 window caption (escapes \xHH, \\)
//   define <KEY:> [<value>]        a system definition; no value: -1
//   list <AH:|AL:|WC:> <text>      line-break and wait lists
//   savestyle <text>               the save-list style record
//   clickmap <1|2> <file>          a built-in clickable-map block, raw
//   scene <id> <file>              a scene in the scene text form
//   table <letter> <file>          a table (c d f l p q t v) in its text form
//   binary <letter> <file>         an entry of any letter, bytes as they are
//   override <b|j|u> <target> <file>  an override entry, bytes as they are
//   option literal-only            pack without matches
// Entries are numbered within their letter in manifest order. Throws
// PackError on a fault in the sources.
void BuildGameFolder(const std::string& manifestPath, const std::string& outputFolder);

}  // namespace pack
