/*
 * Rebuilds a path from left to right, so that each component is looked up in a folder already
 * named by its real bytes.
 */
#include "ui/dialogpath.h"

#include "platform/folderentries.h"
#include "ui/textconv.h"

#include <QFile>
#include <QStringList>

#include <optional>

namespace kova::ui {
namespace {

// The one name in folder that shows as listedName, if there is exactly one.
std::optional<std::string> uniqueNameShownAs(const std::string &folder, const QString &listedName)
{
    std::optional<std::string> found;
    for (const std::string &name : platform::entryNamesIfReadable(folder)) {
        // Each stray byte as U+FFFD: Qt's lossy decoding.
        if (QFile::decodeName(QByteArray::fromStdString(name)) != listedName)
            continue;
        // Two names can show alike, and taking either could open the wrong file, so the caller
        // falls back to converting the text.
        if (found)
            return std::nullopt;
        found = name;
    }
    return found;
}

std::string realNameIn(const std::string &folder, const QString &listedName)
{
    if (listedName.contains(QChar::ReplacementCharacter)) {
        if (const std::optional<std::string> name = uniqueNameShownAs(folder, listedName))
            return *name;
    }
    return toBytes(listedName);
}

} // namespace

std::string realPathOf(const QString &listedPath)
{
    const QStringList components = listedPath.split(QLatin1Char('/'));
    // A relative path starts in the current folder. For "/a/b" the first component is empty, so
    // path is empty and "a" is looked up in "/"; path becomes "/a", the folder in which "b" is
    // looked up.
    std::string path = realNameIn(".", components.first());
    for (qsizetype i = 1; i < components.size(); ++i) {
        const std::string folder = path.empty() ? "/" : path;
        path += '/' + realNameIn(folder, components[i]);
    }
    return path;
}

} // namespace kova::ui
