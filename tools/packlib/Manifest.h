#pragma once
#include <string>
#include <vector>

namespace pack {

// Builds a game folder from a manifest (see tools/README.md): a UTF-8 text with one statement a
// line ('#' starts a comment line), file names relative to the manifest:
//   caption <text>                 window caption (escapes \xHH, \\)
//   define <KEY:> [<value>]        a system definition; no value: -1
//   list <AH:|AL:|WC:> <text>      line-break and wait lists
//   savestyle <text>               the save-list style record
//   clickmap <1|2> <file> [text]   a built-in clickable-map block, raw or
//                                  in the 'e' table text form
//   scene <id> <file>              a scene in the scene text form
//   table <letter> <file>          a table (c d e f l p q t v) in its text form
//   binary <letter> <file>         an entry of any letter, bytes as they are
//   override <b|j|u> <target> <file>  an override entry, bytes as they are
//   picture <a|b|c> <file> [alternate]  a picture (letter b): a and c from a
//                                  PNG, b a BMP (any file the platform's
//                                  loader reads); alternate: in "dPia.dat"
//   override-picture <target> <a|b|c> <file>  a picture override
//   voice <file>, effect <file>    a voice (j) or sound effect (k) from
//                                  WAVE or Ogg Vorbis (Ogg stored scrambled)
//   override-voice <target> <file> a voice override
//   stream <file> <loop start> <loop end> <buffer frames> [plain]
//                                  streamed music (u) from Ogg Vorbis,
//                                  scrambled unless plain
//   music <name>, movie <name>     a music (h) or movie (i) file name
//   option literal-only            pack without matches
// Entries are numbered within their letter in manifest order. Throws
// PackError on a fault in the sources.
// A file name that is not found next to the manifest is looked up in each
// of searchFolders in turn (sources made at build time).
// Every fault is a PackError naming the file and line, raised before anything
// is written; the archives go into a work folder inside the output folder
// and are moved into place at the end. The warnings (traps that still pack)
// are returned, each with its file and line.
std::vector<std::string> BuildGameFolder(const std::string& manifestPath, const std::string& outputFolder,
                                         const std::vector<std::string>& searchFolders = {});

}  // namespace pack
