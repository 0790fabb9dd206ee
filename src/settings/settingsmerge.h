#pragma once
// Two programs may hold one settings file open, each with the text it read at
// its start. A write then applies over the file as it is now only what this
// program changed since it read the text, so that it does not undo what the
// other one saved meanwhile:
// - a section whose entries kept their names has its changed entries
//   written over the file's, one by one (options set in the window);
// - a section whose entries were added or removed is written whole (a saved
//   keyword list, which is numbered from 0), and so is one the file lacks
//   (a new file gets the defaults this way);
// - sections and entries this program did not change stay as the file has them.

#include "text/textlist.h"

namespace kova {

TextList changesAppliedOver(const TextList &onDisk, const TextList &read, const TextList &now);

} // namespace kova
