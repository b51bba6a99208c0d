#include "Kestrove/Controls/SymbolGlyph.h"

#include <array>
#include <utility>

namespace kestrove::app {

QString symbolGlyph(std::string_view systemSymbol)
{
    static constexpr std::array<std::pair<std::string_view, std::u16string_view>, 12> glyphs{{
        {"checkmark.circle", u"\u2713"},
        {"exclamationmark.circle", u"!"},
        {"exclamationmark.octagon", u"\u26A0"},
        {"info.circle", u"\u24D8"},
        {"circle.dashed", u"\u25CC"},
        {"xmark", u"\u2715"},
        {"wifi.slash", u"\u2300"},
        {"shippingbox", u"\u25A3"},
        {"lock", u"\u26BF"},
        {"person.2.fill", u"\u25CF"},
        {"arrow.clockwise", u"\u21BB"},
        {"at", u"@"},
    }};
    for (const auto& [name, glyph] : glyphs)
        if (name == systemSymbol) return QString::fromUtf16(glyph.data(), static_cast<qsizetype>(glyph.size()));
    return QStringLiteral("\u2022");
}

} // namespace kestrove::app
