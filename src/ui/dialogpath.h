#pragma once
// The real bytes of a path that Qt's file dialog hands back. A name that is
// not UTF-8 (a "café.lst" written in Latin-1) reaches the dialog only as
// other programs show it, each stray byte as U+FFFD (Qt's own list leaves such
// names out), so the path names no file. Each component holding U+FFFD is
// matched against the names its folder really holds: when exactly one of
// them decodes, Qt's lossy way, to that component, its bytes are taken.
// Otherwise the component converts as any text (see textconv.h). Needs no
// window.

#include <QString>

#include <string>

namespace kova::ui {

std::string realPathOf(const QString &listedPath);

} // namespace kova::ui
