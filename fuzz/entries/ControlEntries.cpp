// The app's kept rows fed the lists a server may send: any ids, repeats included, reordered and
// cut short while the last change still moves, on stepped animations.
#include "fuzz/entries/FuzzEntries.h"
#include "fuzz/entries/FuzzInput.h"

#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Views/FlowLayout.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kestrove::fuzz {

using namespace kestrove::app;

namespace {

// Reads the input a byte at a time; past its end every byte reads 0.
class KeyedRowsScript {
public:
    KeyedRowsScript(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Eight numbers and four texts, "3" among them, which is not the number 3.
RowKey keyedRowsFuzzKey(std::uint8_t byte)
{
    const int id = byte % 12;
    if (id < 8) return RowKey(std::int64_t{id});
    return RowKey(std::string(1, static_cast<char>('0' + id - 5)));
}

QString keyedRowsFuzzName(const RowKey& id)
{
    if (const auto* text = std::get_if<std::string>(&id)) return QString::fromStdString("t" + *text);
    return QString::number(std::get<std::int64_t>(id));
}

void keyedRowsStep(QObject& root, double fraction)
{
    std::vector<QPointer<QAbstractAnimation>> running;
    for (auto* animation : root.findChildren<QAbstractAnimation*>())
        if (!animation->group() && animation->state() == QAbstractAnimation::Running) running.emplace_back(animation);
    for (const auto& animation : running)
        if (animation) animation->setCurrentTime(static_cast<int>(animation->totalDuration() * fraction));
    QApplication::sendPostedEvents();
}

void keyedRowsSettle(QObject& root)
{
    // A motion's end may start no other, but a few rounds cost nothing.
    for (int round = 0; round < 4; ++round) keyedRowsStep(root, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct KeyedRowsFixture {
    QWidget window;
    QLayout* layout = nullptr;
    // The owner's items around the rows: a header before them and, in a box, a stretch after.
    int first = 0;
    int owned = 0;
    KeyedRows* keyed = nullptr;
    std::vector<RowKey> wanted;
    std::set<RowKey> remade;
    std::vector<QPointer<QWidget>> made;

    explicit KeyedRowsFixture(bool box)
    {
        window.resize(240, 400);
        if (box) {
            auto* column = new QVBoxLayout(&window);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            auto* header = new QWidget(&window);
            header->setFixedHeight(20);
            column->addWidget(header);
            column->addStretch(1);
            layout = column;
            first = 1;
            owned = 2;
        } else {
            // A flow of chips inside the window, as the app places them.
            auto* chips = new QWidget(&window);
            chips->setGeometry(0, 0, 240, 400);
            layout = new FlowLayout(chips, 6, 6);
        }
        keyed = new KeyedRows(*layout, first);
    }

    void list(const std::vector<RowKey>& ids, bool animated)
    {
        wanted = ids;
        keyed->setRows(
            ids,
            [this, &ids](const RowKey& id, std::size_t index) -> QWidget* {
                promise(index < ids.size() && ids[index] == id, "a row is made with its place in the list");
                auto* field = new QLineEdit(keyedRowsFuzzName(id));
                field->setObjectName(keyedRowsFuzzName(id));
                field->setFixedSize(60, 20 + static_cast<int>(made.size() % 3) * 4);
                made.emplace_back(field);
                const QPointer<KeyedRows> keyedRows(keyed);
                QObject::connect(field, &QLineEdit::editingFinished, field, [keyedRows, id] {
                    promise(keyedRows && keyedRows->row(id), "only a listed row commits its edit");
                });
                return field;
            },
            [this, &ids](const RowKey& id, QWidget& row, std::size_t index) {
                promise(index < ids.size() && ids[index] == id, "a row is updated with its place in the list");
                promise(row.objectName() == keyedRowsFuzzName(id), "a kept row is the row of its id");
                return remade.erase(id) == 0;
            },
            animated);
        QApplication::sendPostedEvents();
    }

    // What holds at every moment, moving or not.
    void check() const
    {
        std::vector<RowKey> distinct;
        std::set<RowKey> seen;
        for (const RowKey& id : wanted)
            if (seen.insert(id).second) distinct.push_back(id);
        promise(keyed->ids() == distinct, "every id listed once, in the order of its first place");
        const auto& rows = keyed->rows();
        promise(rows.size() == distinct.size(), "one row per id");
        const std::set<QWidget*> unique(rows.begin(), rows.end());
        promise(unique.size() == rows.size(), "no row stands for two ids");
        const auto leaving = keyed->leaving();
        for (QWidget* row : leaving) promise(!unique.count(row), "a leaving row is not listed");
        std::vector<QWidget*> placed;
        std::set<QWidget*> inLayout;
        for (int i = 0; i < layout->count(); ++i) {
            QWidget* widget = layout->itemAt(i)->widget();
            if (!widget) continue;
            promise(inLayout.insert(widget).second, "no widget is twice in the layout");
            if (unique.count(widget)) {
                promise(i >= first, "rows come after the owner's header");
                placed.push_back(widget);
            }
        }
        promise(placed == rows, "the layout holds every row, in order");
        for (std::size_t i = 0; i < rows.size(); ++i)
            promise(rows[i]->objectName() == keyedRowsFuzzName(distinct[i]), "each row shows its own id");
    }

    // Once every motion has ended.
    void checkSettled() const
    {
        promise(keyed->leaving().empty(), "no row is left leaving once its motion ended");
        std::size_t alive = 0;
        for (const auto& widget : made) alive += widget ? 1 : 0;
        promise(alive == keyed->rows().size(), "no row outlives its place in the list");
        std::size_t widgets = 0;
        for (int i = 0; i < layout->count(); ++i) widgets += layout->itemAt(i)->widget() ? 1 : 0;
        promise(widgets == keyed->rows().size() + (first > 0 ? 1 : 0), "the layout holds the rows and the header");
        // The rows, the owner's items and the room a box gives back.
        const int expected = static_cast<int>(keyed->rows().size()) + owned;
        promise(layout->count() == expected || layout->count() == expected + 1, "the layout counts its items");
    }
};

} // namespace

// The first byte picks a box or a flow and whether Reduce Motion starts on; then each byte is a
// step: a list (its length and its ids follow; animated or not), a step of the running motions, a
// switch of Reduce Motion, a row that cannot take its next change, the focus and typing in a row,
// showing or hiding the list, or a clear.
int fuzzKeyedRows(const std::uint8_t* data, std::size_t size)
{
    ensureApplication();
    KeyedRowsScript script(data, size);
    const std::uint8_t setup = script.next();
    ManualReduceMotion reduce((setup & 2) != 0, QApplication::instance());
    {
        KeyedRowsFixture fixture((setup & 1) == 0);
        fixture.window.show();
        QApplication::setActiveWindow(&fixture.window);
        QApplication::sendPostedEvents();
        for (int steps = 0; !script.done() && steps < 64; ++steps) {
            const std::uint8_t op = script.next();
            switch (op % 8) {
            case 0:
            case 1:
            case 2: {
                std::vector<RowKey> ids(script.next() % 10);
                for (auto& id : ids) id = keyedRowsFuzzKey(script.next());
                fixture.list(ids, (op & 0x10) == 0);
                break;
            }
            case 3: keyedRowsStep(fixture.window, (script.next() % 5) / 4.0); break;
            case 4: reduce.setOn(!reduce.isOn()); break;
            case 5: fixture.remade.insert(keyedRowsFuzzKey(script.next())); break;
            case 6: {
                const auto& rows = fixture.keyed->rows();
                const std::uint8_t pick = script.next();
                if (rows.empty()) break;
                auto* field = static_cast<QLineEdit*>(rows[pick % rows.size()]);
                field->setFocus(Qt::OtherFocusReason);
                field->insert(QStringLiteral("x"));
                break;
            }
            default:
                if (op & 0x10) {
                    fixture.keyed->clear();
                    fixture.wanted.clear();
                } else {
                    fixture.window.setVisible(!fixture.window.isVisible());
                    if (fixture.window.isVisible()) QApplication::setActiveWindow(&fixture.window);
                }
                QApplication::sendPostedEvents();
                break;
            }
            fixture.check();
        }
        keyedRowsSettle(fixture.window);
        fixture.check();
        fixture.checkSettled();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}

} // namespace kestrove::fuzz
