/*
 * Keeps the built-in markers in one shared list made on the first call: thirteen names, each
 * ending once with ";" and once with ":".
 */
#include "filter/keywordlist.h"

namespace kova {

const TextList &defaultKeywords()
{
    static const TextList keywords{
        "\\TITRE;", "\\PROG;",  "\\MODULE;", "\\ROUT;",  "\\CONST;", "\\VAR;",  "\\MACRO;",  "\\TABLE;", "\\B;",
        "\\IN;",    "\\OUT;",   "\\MOD;",    "\\IMAGE;", "\\TITRE:", "\\PROG:", "\\MODULE:", "\\ROUT:",  "\\CONST:",
        "\\VAR:",   "\\MACRO:", "\\TABLE:",  "\\B:",     "\\IN:",    "\\OUT:",  "\\MOD:",    "\\IMAGE:"};
    return keywords;
}

} // namespace kova
