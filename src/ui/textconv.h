#pragma once
// The only crossings between the program's 8-bit texts and QString: the
// locale's 8-bit encoding (UTF-8 on this platform, as the file system's).

#include <QString>

#include <string>

namespace kova::ui {

inline QString toQString(const std::string &bytes)
{
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

inline std::string toBytes(const QString &text)
{
    return text.toLocal8Bit().toStdString();
}

} // namespace kova::ui
