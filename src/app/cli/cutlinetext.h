#pragma once
// A line of kovafilter-cli --preview, as grep prints a match, so that
// scripts read it alike: "[SOURCE:]LINE:COLUMN:text", COLUMN the byte (from
// 1) where the written text starts, the keyword. In colour, as grep paints
// its own (its default colours), the cut part dim and struck out and the
// keyword bold red, every coloured span erasing to the end of the line so
// that a terminal's background never bleeds past it.

#include "app/cli/clioptions.h"
#include "preview/linecut.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kova::cli {

struct CutLinePlace
{
    // Empty: one source, its name left out.
    std::string_view source;
    // From 1.
    std::uint64_t number = 0;
};

// The line with its place and its end ("\n").
std::string cutLineText(const CutLinePlace &place, std::string_view line, const preview::LineCut &cut, bool coloured);

// Where the output goes, and the environment's say on colours (each
// variable's value, none when unset).
struct ColourContext
{
    bool outputIsTerminal = false;
    std::optional<std::string> noColor;
    std::optional<std::string> term;
};

// --color as grep reads it: auto colours a terminal that can show them (TERM
// set and not "dumb"), unless NO_COLOR is set and not empty; always and
// never whatever the output.
bool coloursWanted(ColorChoice choice, const ColourContext &context);

} // namespace kova::cli
