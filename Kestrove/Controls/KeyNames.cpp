/*
 * Rewrites key hints holding Mac glyphs as on-screen text, as words to be spoken and as a
 * QKeySequence. These build on one another: platformKeyNames() gathers modifiers and the key after
 * them into a chord, spokenKeyNames() names the glyphs that are left, and keySequenceOf() parses
 * the result as Qt's portable text. The tooltip functions split a help at its last bracket, and
 * chordShownBy() reads a chord back from text that is already in this platform's names.
 */
#include "Kestrove/Controls/KeyNames.h"

#include "Kestrove/Platform/AccessibleActions.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <Qt>

#include <optional>

namespace kestrove::app {
namespace {

// The name of a key that has a glyph of its own ("↩" is Enter); empty for any other character.
QString keyNamesGlyphWord(uint point)
{
    switch (point) {
    case 0x21A9: return QStringLiteral("Enter");
    case 0x232B: return QStringLiteral("Backspace");
    case 0x238B: return QStringLiteral("Esc");
    default: return {};
    }
}

// What a screen reader says for a key shown as a glyph, the arrows too.
QString keyNamesSpokenWord(uint point)
{
    switch (point) {
    case 0x2191: return QStringLiteral("Up");
    case 0x2193: return QStringLiteral("Down");
    case 0x2190: return QStringLiteral("Left");
    case 0x2192: return QStringLiteral("Right");
    default: return keyNamesGlyphWord(point);
    }
}

QString keyNamesCharacter(uint point)
{
    const auto value = static_cast<char32_t>(point);
    return QString::fromUcs4(&value, 1);
}

} // namespace

std::string platformKeyNames(std::string_view text)
{
    // Taken as code points, so that a character outside the basic plane is one entry and not two
    // surrogate halves.
    const QList<uint> points = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUcs4();
    QString out;
    auto isModifier = [](uint point) { return point == 0x2318 || point == 0x21E7 || point == 0x2325 || point == 0x2303; };
    // The loop has no step of its own: a plain character moves on by one, a run of modifiers by
    // its length and the key it takes.
    for (qsizetype i = 0; i < points.size();) {
        if (!isModifier(points[i])) {
            out.append(keyNamesCharacter(points[i]));
            ++i;
            continue;
        }
        // Flags make the order and repeats of the glyphs irrelevant: "⇧⌥⌘S" gives
        // "Ctrl+Alt+Shift+S", and "⌃⌘F" gives a single Ctrl.
        bool control = false, alt = false, shift = false;
        for (; i < points.size() && isModifier(points[i]); ++i) {
            switch (points[i]) {
            case 0x21E7: shift = true; break;
            case 0x2325: alt = true; break;
            default: control = true; break; // ⌘ and ⌃ both stand for Ctrl here
            }
        }
        QStringList chord;
        if (control) chord << QStringLiteral("Ctrl");
        if (alt) chord << QStringLiteral("Alt");
        if (shift) chord << QStringLiteral("Shift");
        // Modifiers before a space or at the end stand alone, and the space is left for the next
        // turn: "⌘ click" gives "Ctrl click".
        if (i < points.size() && !QChar::isSpace(points[i])) {
            const QString word = keyNamesGlyphWord(points[i]);
            chord << (word.isEmpty() ? keyNamesCharacter(points[i]).toUpper() : word);
            ++i;
        }
        out.append(chord.join(QLatin1Char('+')));
    }
    return out.toStdString();
}

std::string spokenKeyNames(std::string_view text)
{
    QString out;
    // The modifiers are words by now, so only single glyphs remain to be named: "⇧↑" arrives as
    // "Shift+↑" and becomes "Shift+Up", with no space added because "+" is neither letter nor
    // digit.
    for (const uint point : QString::fromStdString(platformKeyNames(text)).toUcs4()) {
        const QString word = keyNamesSpokenWord(point);
        if (word.isEmpty()) {
            out += keyNamesCharacter(point);
            continue;
        }
        // Keys side by side ("↑↓") are words apart.
        if (!out.isEmpty() && out.back().isLetterOrNumber()) out += QLatin1Char(' ');
        out += word;
    }
    return out.toStdString();
}

QKeySequence keySequenceOf(std::string_view text)
{
    return QKeySequence(QString::fromStdString(spokenKeyNames(text)), QKeySequence::PortableText);
}

namespace {

// Where the key a help gives in brackets at its end begins ("Refresh (⌘R)"); none without one.
std::optional<qsizetype> keyNamesHelpKeyAt(const QString& help)
{
    // The last opening bracket counts, so "Copy (all) (⌘C)" gives the place of the second one.
    const qsizetype open = help.lastIndexOf(QLatin1Char('('));
    if (open < 0 || !help.endsWith(QLatin1Char(')'))) return std::nullopt;
    return open;
}

} // namespace

void setKeyedToolTip(QWidget& control, std::string_view help)
{
    const QString shown = QString::fromStdString(platformKeyNames(help));
    control.setToolTip(shown);
    const auto open = keyNamesHelpKeyAt(shown);
    // In "Refresh (Ctrl+R)" the bracket is at 8 of 16 characters, so 16 - 8 - 2 = 6 are taken from
    // 9 on: "Ctrl+R". Names already in this platform's form pass through the conversion again
    // unchanged.
    tellKey(control, open ? keySequenceOf(shown.mid(*open + 1, shown.size() - *open - 2).toStdString()) : QKeySequence());
}

std::string helpWithoutKey(std::string_view help)
{
    const QString shown = QString::fromUtf8(help.data(), static_cast<qsizetype>(help.size()));
    const auto open = keyNamesHelpKeyAt(shown);
    // The text is cut as it was given, so Mac glyphs before the bracket stay; only a help that had
    // a key is trimmed.
    return open ? shown.left(*open).trimmed().toStdString() : shown.toStdString();
}

QKeySequence chordShownBy(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('+'));
    // A lone key is refused for want of a modifier, and "Ctrl++" because its last part is empty.
    if (parts.size() < 2 || parts.back().isEmpty()) return {};
    static const QStringList modifiers = {QStringLiteral("Ctrl"), QStringLiteral("Alt"), QStringLiteral("Shift"),
                                          QStringLiteral("Meta")};
    for (qsizetype index = 0; index + 1 < parts.size(); ++index)
        if (!modifiers.contains(parts[index])) return {};
    // Parsed and written back, the text must come out the same. "Ctrl+N to add" gets past the loop
    // above and is refused here, as is "Shift+Ctrl+N", which Qt writes as "Ctrl+Shift+N".
    const QKeySequence key(text, QKeySequence::PortableText);
    // Qt takes words it does not know for a key of none.
    if (key.count() != 1 || key[0].key() == Qt::Key_unknown || key.toString(QKeySequence::PortableText) != text)
        return {};
    return key;
}

bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R: return true;
    default: return false;
    }
}

} // namespace kestrove::app
