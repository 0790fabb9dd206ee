/*
 * Builds one line of the preview and decides whether it is coloured. cutLineText hands the place,
 * the cut part and the keyword to a Painter, which wraps each in colour codes or adds it bare,
 * then appends the rest of the line unpainted. coloursWanted decides from the values it is given
 * and reads neither the environment nor the terminal.
 */
#include "app/cli/cutlinetext.h"

#include <string_view>

namespace kova::cli {

namespace {

// grep's default colours: file names, line numbers, separators, matches.
constexpr const char *kSourceColour = "35";
constexpr const char *kNumberColour = "32";
constexpr const char *kSeparatorColour = "36";
constexpr const char *kCutColour = "2;9";
constexpr const char *kKeywordColour = "01;31";

class Painter
{
public:
    explicit Painter(bool coloured)
        : m_coloured(coloured)
    {
    }

    void add(std::string_view text, const char *colour)
    {
        // Empty text gets no codes, as when nothing stands before the keyword.
        if (!m_coloured || text.empty()) {
            m_text += text;
            return;
        }
        m_text += "\33[";
        m_text += colour;
        m_text += "m\33[K";
        m_text += text;
        m_text += "\33[m\33[K";
    }

    void addField(std::string_view field, const char *colour)
    {
        add(field, colour);
        add(":", kSeparatorColour);
    }

    std::string take() { return std::move(m_text); }

private:
    bool m_coloured;
    std::string m_text;
};

} // namespace

std::string cutLineText(const CutLinePlace &place, std::string_view line, const preview::LineCut &cut, bool coloured)
{
    Painter painter(coloured);
    if (!place.source.empty())
        painter.addField(place.source, kSourceColour);
    painter.addField(std::to_string(place.number), kNumberColour);
    // The bytes before the keyword number cutLength: with 4 of them, the column is 5.
    painter.addField(std::to_string(cut.cutLength + 1), kNumberColour);
    painter.add(line.substr(0, cut.cutLength), kCutColour);
    painter.add(line.substr(cut.cutLength, cut.keywordLength), kKeywordColour);
    std::string text = painter.take();
    // substr throws when its start lies past the end, so the cut and the keyword must fit within
    // the line.
    text += line.substr(cut.cutLength + cut.keywordLength);
    return text + '\n';
}

bool coloursWanted(ColorChoice choice, const ColourContext &context)
{
    switch (choice) {
    case ColorChoice::Always:
        return true;
    case ColorChoice::Never:
        return false;
    case ColorChoice::Auto:
        break;
    }
    const auto isSet = [](const std::optional<std::string> &value) { return value && !value->empty(); };
    return context.outputIsTerminal && isSet(context.term) && *context.term != "dumb" && !isSet(context.noColor);
}

} // namespace kova::cli
