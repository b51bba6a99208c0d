#pragma once

// Which of a screen's text fields hold keyboard focus, so the screen knows the user is typing.

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUuid>

class QWidget;

namespace kestrove::app {

// A screen makes one as a child of its top widget; the fields inside find it and register.
class TextEntry final : public QObject {
    Q_OBJECT

public:
    explicit TextEntry(QWidget* screen);

    // The nearest one held by `widget` or one of its ancestors; none outside any such screen.
    static TextEntry* of(const QWidget& widget);

    const QSet<QUuid>& fields() const noexcept { return fields_; }
    // An equal set is stored without telling anyone.
    void setFields(QSet<QUuid> fields);
    void set(const QUuid& field, bool focused);
    // Someone is typing in one of the screen's fields.
    bool typing() const noexcept { return !fields_.isEmpty(); }

signals:
    void fieldsChanged();

private:
    QSet<QUuid> fields_;
};

// What a field does to keep its screen's TextEntry told: one identifier for the field's lifetime,
// registered while it is focused and on screen.
class TextEntryMark {
public:
    explicit TextEntryMark(QWidget& field);

    const QUuid& field() const noexcept { return field_; }
    // On appearing and at every focus change.
    void update(bool focused);
    void disappeared();

private:
    QWidget& widget_;
    QUuid field_;
    // Where it last registered; a field that leaves takes itself out of that one.
    QPointer<TextEntry> entry_;
};

} // namespace kestrove::app
