/*
 * Fields find the nearest TextEntry above them and add or remove their own identifier in its set,
 * which signals only when its contents change.
 */
#include "Kestrove/Controls/TextEntry.h"

#include <QWidget>

namespace kestrove::app {

TextEntry::TextEntry(QWidget* screen)
    : QObject(screen)
{
}

TextEntry* TextEntry::of(const QWidget& widget)
{
    // Direct children only, so an entry belonging to a screen nested further down is not taken for
    // this one's.
    for (const QWidget* at = &widget; at != nullptr; at = at->parentWidget())
        if (auto* entry = at->findChild<TextEntry*>(QString(), Qt::FindDirectChildrenOnly)) return entry;
    return nullptr;
}

void TextEntry::setFields(QSet<QUuid> fields)
{
    if (fields == fields_) return;
    fields_ = std::move(fields);
    emit fieldsChanged();
}

void TextEntry::set(const QUuid& field, bool focused)
{
    if (fields_.contains(field) == focused) return;
    if (focused)
        fields_.insert(field);
    else
        fields_.remove(field);
    emit fieldsChanged();
}

TextEntryMark::TextEntryMark(QWidget& field)
    : widget_(field)
    , field_(QUuid::createUuid())
{
}

void TextEntryMark::update(bool focused)
{
    auto* entry = TextEntry::of(widget_);
    // A field moved under another screen leaves the earlier set first, or that screen would go on
    // reporting typing.
    if (entry_ && entry_ != entry) entry_->set(field_, false);
    entry_ = entry;
    if (entry_) entry_->set(field_, focused);
}

void TextEntryMark::disappeared()
{
    // Null if the screen was destroyed first; a repeated call finds the identifier gone and
    // signals nothing.
    if (entry_) entry_->set(field_, false);
}

} // namespace kestrove::app
