#pragma once
// The program's 8-bit texts carry UTF-8 on this platform (the sources and the
// file system use it); these are the only crossings to and from QString.

#include <QString>

#include <string>

namespace kova::ui {

inline QString toQString(const std::string &bytes)
{
    return QString::fromStdString(bytes);
}

inline std::string toBytes(const QString &text)
{
    return text.toStdString();
}

} // namespace kova::ui
