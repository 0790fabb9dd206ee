/*
 * Passes every incoming list through setKeywords(), which swaps it in and signals only when its
 * lines differ; load() and replace() then save the member, while reload() saves nothing.
 */
#include "ui/keywordlistmodel.h"

#include "filter/keywordlist.h"
#include "settings/keywordsection.h"

#include <utility>

namespace kova::ui {

KeywordListModel::KeywordListModel(SettingsFile &settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
{
}

void KeywordListModel::load()
{
    TextList stored;
    setKeywords(loadKeywords(m_settings, stored) ? std::move(stored) : defaultKeywords());
    saveKeywords(m_settings, m_keywords);
}

void KeywordListModel::reload()
{
    TextList stored;
    loadKeywords(m_settings, stored);
    setKeywords(std::move(stored));
}

// The list is in use, and shown, even when the settings file cannot take it.
void KeywordListModel::replace(TextList keywords)
{
    setKeywords(std::move(keywords));
    // Runs even for an equal list, which is stored again without changed().
    saveKeywords(m_settings, m_keywords);
}

void KeywordListModel::setKeywords(TextList keywords)
{
    if (keywords.lines() == m_keywords.lines())
        return;
    m_keywords = std::move(keywords);
    // Emitted after the assignment, so a slot calling keywords() reads the new list.
    emit changed();
}

} // namespace kova::ui
