#include "Kestrove/Platform/SheetHeading.h"

#include <QString>
#include <QWidget>

namespace kestrove::app {

namespace {

bool sheetHeadingStop(QChar mark) { return QStringLiteral(".?!:;").contains(mark); }

} // namespace

QString afterSheetName(const QString& words, const QString& sheetName)
{
    const QString name = sheetName.simplified();
    const QString shown = words.simplified();
    if (name.isEmpty() || shown.size() <= name.size() || !shown.startsWith(name, Qt::CaseInsensitive)) return words;
    QString rest = shown.mid(name.size());
    // The name ends its own sentence, or the words go on past a stop of their own: a name that is
    // only the start of a longer phrase ("Your week, as a sign.") is no part apart.
    if (sheetHeadingStop(name.back())) {
        if (!rest.front().isSpace()) return words;
    } else {
        if (!sheetHeadingStop(rest.front()) || (rest.size() > 1 && !rest.at(1).isSpace())) return words;
        rest.remove(0, 1);
    }
    rest = rest.trimmed();
    return rest.isEmpty() ? words : rest;
}

void nameSheetHeading(QWidget& heading, const QString& words)
{
    const QWidget* sheet = heading.window();
    const QString name = sheet == &heading ? QString()
                         : sheet->accessibleName().isEmpty() ? sheet->windowTitle()
                                                             : sheet->accessibleName();
    const QString heard = afterSheetName(words, name);
    if (heading.accessibleName() != heard) heading.setAccessibleName(heard);
}

} // namespace kestrove::app
