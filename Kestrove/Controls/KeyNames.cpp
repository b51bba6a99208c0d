#include "Kestrove/Controls/KeyNames.h"

#include "Kestrove/Platform/AccessibleActions.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <Qt>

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
    const QList<uint> points = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUcs4();
    QString out;
    auto isModifier = [](uint point) { return point == 0x2318 || point == 0x21E7 || point == 0x2325 || point == 0x2303; };
    for (qsizetype i = 0; i < points.size();) {
        if (!isModifier(points[i])) {
            out.append(keyNamesCharacter(points[i]));
            ++i;
            continue;
        }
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

void setKeyedToolTip(QWidget& control, std::string_view help)
{
    const QString shown = QString::fromStdString(platformKeyNames(help));
    control.setToolTip(shown);
    const qsizetype open = shown.lastIndexOf(QLatin1Char('('));
    const bool keyed = open >= 0 && shown.endsWith(QLatin1Char(')'));
    tellKey(control, keyed ? keySequenceOf(shown.mid(open + 1, shown.size() - open - 2).toStdString()) : QKeySequence());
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
