#pragma once
// The keyword list in use, one for the program, shared by the main window
// (its jobs), the keyword editor and the preview. load() takes the stored
// list, or the default one when none is stored, and stores it; replace()
// makes another list the one in use and stores it. Each change is announced
// by changed(), so whoever shows the list follows it.

#include "settings/settingsfile.h"
#include "text/textlist.h"

#include <QObject>

namespace kova::ui {

class KeywordListModel : public QObject
{
    Q_OBJECT

public:
    explicit KeywordListModel(SettingsFile &settings, QObject *parent = nullptr);

    const TextList &keywords() const { return m_keywords; }

    // The stored list, or the default list when the settings hold none;
    // either is stored and the settings file written.
    void load();
    // The stored list again, as the settings now hold it.
    void reload();
    // keywords become the list in use, stored and the settings file written.
    void replace(TextList keywords);

signals:
    void changed();

private:
    void setKeywords(TextList keywords);

    SettingsFile &m_settings;
    TextList m_keywords;
};

} // namespace kova::ui
