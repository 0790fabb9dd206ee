#pragma once
// The only crossings between the program's 8-bit texts and QString. Texts are
// UTF-8, as Qt reads the locale and the file system here, but a file name may
// hold any bytes: a byte that is not part of valid UTF-8 becomes the lone
// surrogate U+DC80 + byte and turns back into that byte ("surrogate escape"),
// so every text comes back byte for byte. Valid UTF-8 converts as Qt's own.

#include <QString>

#include <string>
#include <string_view>

namespace kova::ui {

QString toQString(std::string_view bytes);
std::string toBytes(const QString &text);

} // namespace kova::ui
