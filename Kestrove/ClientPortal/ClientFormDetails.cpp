/*
 * Builds the client details card from Qt widgets and paints it from the form. What is typed goes
 * straight into the form's ClientFormState, and refresh() writes that state, the form's frame and
 * its records back into the widgets. A field's save starts either with Return or with the
 * application-wide focus change, and both end in form_.save(). The rows are built once, in the
 * constructor; after that only their texts, visibility, and busy and refused looks change.
 * stopFollowingFocus() has to run while the form's state is still usable, because focusChanged()
 * reads and writes it.
 */
#include "Kestrove/ClientPortal/ClientFormDetails.h"

#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/ClientPortal/ClientForm.h"
#include "Kestrove/Controls/FieldFrame.h"
#include "Kestrove/ClientPortal/FieldPlaceholder.h"
#include "Kestrove/Views/RefusalLine.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/DefaultAction.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Views/GroupedForm.h"
#include "KestroveKit/Copy/CopyConcoursePreview.h"
#include "KestroveKit/Design/Tokens.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace ClientText = Copy::Concourse::Client;

namespace {

// The reader's note is indented by both values together, 144 + 12 = 156 pixels, so that it starts
// under the picker. Use these names for a new row too, or its field will not line up.
constexpr int labelWidth = 144;
constexpr int labelGap = 12;

ThemedLabel* detailLabel(std::string_view text, QWidget* parent)
{
    auto* label = sheetLabel(text, "", systemFont(13), P::text2, parent);
    label->setFixedWidth(labelWidth);
    return label;
}

ThemedLabel* detailNote(std::string_view text, QWidget* parent)
{
    return sheetLabel(text, "", systemFont(12), P::text3, parent, true);
}

// QLineEdit::setText moves the cursor to the end and drops the selection and undo history, even
// when the text is the same. Writing only a different text leaves the caret where it is when a
// refresh happens during typing.
void showText(QLineEdit& field, const std::string& text)
{
    const QString shown = qt(text);
    if (field.text() != shown) field.setText(shown);
}

} // namespace

// The form must already hold its project here, because the placeholder for the name the client
// sees is read from it during construction. The title, the footnote and the picker's label are
// created empty and get their texts from refresh().
ClientFormDetails::ClientFormDetails(ClientForm& form, QWidget* parent) : QWidget(parent), form_(form)
{
    setObjectName(QStringLiteral("clientDetails"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    title_ = groupedFormHeader({}, this);
    title_->setObjectName(QStringLiteral("clientDetailsTitle"));
    title_->setMinimumHeight(24);
    title_->setContentsMargins(14, 0, 2, 0);
    column->addWidget(title_);

    auto* box = new GroupedFormSection(this);
    box->setSeparators(0, true);
    column->addWidget(box);

    // Client company: one line, centred.
    auto* companyRow = new QWidget(box);
    companyRow->setFixedHeight(48);
    auto* companyLine = new QHBoxLayout(companyRow);
    companyLine->setContentsMargins(14, 0, 12, 0);
    companyLine->setSpacing(labelGap);
    ThemedLabel* companyTitle = detailLabel(ClientText::clientCompany, companyRow);
    companyLine->addWidget(companyTitle, 0, Qt::AlignVCenter);
    // addField() returns the edit but puts its frame into companyFrame_ on the side, so it has to
    // run before that frame is added to the line. The other two fields depend on the same order.
    company_ = addField(ClientFormField::company, 13, false);
    nameByTitle(*companyTitle, *company_);
    fieldPlaceholder(*company_, std::string(ClientText::required), P::text4);
    companyLine->addWidget(companyFrame_, 1, Qt::AlignVCenter);
    box->addRow(companyRow);

    // The name the client sees and the test site: the label beside a column of field and notes.
    const auto stackedRow = [box](std::string_view label, QVBoxLayout*& fieldColumn) {
        auto* row = new QWidget(box);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(14, 10, 12, 11);
        line->setSpacing(labelGap);
        auto* text = detailLabel(label, row);
        // The label is aligned to the top because the column beside it also holds notes; the inset
        // of 6 lowers its text towards that of the field.
        text->setContentsMargins(0, 6, 0, 0);
        line->addWidget(text, 0, Qt::AlignTop);
        // The caller gets the column through the reference parameter, to fill it, and the label as
        // the return value, to name the field by it.
        fieldColumn = new QVBoxLayout;
        fieldColumn->setSpacing(6);
        line->addLayout(fieldColumn, 1);
        box->addRow(row);
        return text;
    };
    QVBoxLayout* facingColumn = nullptr;
    ThemedLabel* facingTitle = stackedRow(ClientText::nameTheClientSees, facingColumn);
    facing_ = addField(ClientFormField::facing, 13, false);
    nameByTitle(*facingTitle, *facing_);
    // This placeholder is kept in a member, unlike the other two, because refresh() replaces its
    // text when the Project's name changes.
    facingPlaceholder_ = fieldPlaceholder(*facing_, form_.project().name, P::text4);
    facingColumn->addWidget(facingFrame_);
    facingColumn->addWidget(detailNote(ClientText::nameTheClientSeesDetail, this));

    QVBoxLayout* testSiteColumn = nullptr;
    ThemedLabel* testSiteTitle = stackedRow(ClientText::testSite, testSiteColumn);
    testSite_ = addField(ClientFormField::testSite, 12, true);
    nameByTitle(*testSiteTitle, *testSite_);
    fieldPlaceholder(*testSite_, std::string(ClientText::testSitePlaceholder), P::text4);
    testSiteColumn->addWidget(testSiteFrame_);
    testSiteRefusal_ = new RefusalLine({}, this);
    testSiteRefusal_->setObjectName(QStringLiteral("clientTestSiteRefusal"));
    testSiteColumn->addWidget(testSiteRefusal_);
    testSiteColumn->addWidget(detailNote(ClientText::testSiteDetail, this));

    // Who reads the client's requests.
    readerRow_ = new QWidget(box);
    readerRow_->setObjectName(QStringLiteral("clientReaderRow"));
    auto* readerColumn = new QVBoxLayout(readerRow_);
    readerColumn->setContentsMargins(14, 10, 14, 10);
    readerColumn->setSpacing(6);
    auto* readerLine = new QHBoxLayout;
    readerLine->setSpacing(labelGap);
    ThemedLabel* readerTitle = detailLabel(ClientText::requestsGoTo, readerRow_);
    readerLine->addWidget(readerTitle, 0, Qt::AlignVCenter);
    reader_ = new StyledButton(SecondaryButtonStyle{ControlSize::regular}, readerRow_);
    reader_->setObjectName(QStringLiteral("clientReaderPicker"));
    reader_->setTrailingSymbol("chevron.up.chevron.down");
    reader_->setTrailingSymbolLook(8, 0.7, 9);
    reader_->setAccessibleName(qt(ClientText::requestsGoTo));
    // Named by its title, heard once; the person it shows is its value.
    readAsPicker(*reader_);
    nameByTitle(*readerTitle, *reader_);
    connect(reader_, &QPushButton::clicked, this, [this] {
        // A new menu is built for each click so that its ticks match the current state. popup()
        // returns at once, so the menu has to delete itself on closing; otherwise one would pile
        // up under this widget with each click.
        QMenu* menu = makeReaderMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(reader_->mapToGlobal(QPoint(0, reader_->height())));
    });
    readerLine->addWidget(reader_, 0, Qt::AlignVCenter);
    readerLine->addStretch(1);
    readerColumn->addLayout(readerLine);
    auto* readerNoteLine = new QHBoxLayout;
    readerNoteLine->setSpacing(0);
    readerNoteLine->addSpacing(labelWidth + labelGap);
    readerNoteLine->addWidget(detailNote(ClientText::requestsGoToDetail, readerRow_), 1);
    readerColumn->addLayout(readerNoteLine);
    box->addRow(readerRow_);

    footnote_ = groupedFormFooter({}, this);
    footnote_->setContentsMargins(14, 0, 14, 0);
    footnote_->setObjectName(QStringLiteral("clientDetailsFootnote"));
    column->addWidget(footnote_);

    // The signal covers the whole application, so it also reports moves between widgets outside
    // this card. The connection is stored so that it can be cut before the form goes.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old != now) focusChanged(now);
    });
}

// Creates one field, files its frame under the matching member and wires typing and Return. The
// caller must store the returned edit in the member that field() reads, since focusChanged()
// recognises a field by that pointer.
QLineEdit* ClientFormDetails::addField(ClientFormField field, double points, bool monospaced)
{
    QLineEdit* edit = framedLineEdit(nullptr, 10);
    edit->setFont(systemFont(points, QFont::Normal, monospaced ? FontDesign::monospaced : FontDesign::standard));
    auto* frame = new FieldFrame(edit, P::sunken, 6, this);
    switch (field) {
    case ClientFormField::company:
        edit->setObjectName(QStringLiteral("clientCompanyField"));
        edit->setAccessibleName(qt(ClientText::clientCompany));
        companyFrame_ = frame;
        break;
    case ClientFormField::facing:
        edit->setObjectName(QStringLiteral("clientFacingField"));
        edit->setAccessibleName(qt(ClientText::nameTheClientSees));
        facingFrame_ = frame;
        break;
    case ClientFormField::testSite:
        edit->setObjectName(QStringLiteral("clientTestSiteField"));
        edit->setAccessibleName(qt(ClientText::testSite));
        testSiteFrame_ = frame;
        break;
    }
    // textEdited is emitted for the user's typing but not for setText(), so a text written by
    // refresh() does not come back as an edit and clear a refusal.
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
        clientFormEdit(form_.editState(), field, text.toStdString());
        form_.refresh();
    });
    submitOnReturn(*edit, [this, field] { form_.save(field, false); });
    return edit;
}

// Moving from the company to the test site makes `left` the company, sets the focus to the test
// site and saves the company. `now` is null when the application loses the focus; then no field
// matches, the focus stays empty and the field left is saved as well.
void ClientFormDetails::focusChanged(QWidget* now)
{
    ClientFormState& state = form_.editState();
    const auto left = state.focus;
    state.focus.reset();
    for (const auto field : {ClientFormField::company, ClientFormField::facing, ClientFormField::testSite})
        if (now == this->field(field)) state.focus = field;
    // Saving comes after state.focus has moved on, so the field just left no longer counts as
    // focused and clientFormFollowStored() may replace its text.
    if (left && left != state.focus) form_.save(*left, false);
}

// From here on state.focus is no longer updated either. A second call has no effect, since
// disconnecting a dead connection just returns false.
void ClientFormDetails::stopFollowingFocus()
{
    disconnect(focusWatch_);
}

// The last enumerator leaves the switch for the final return, so a new field without a case here
// would be answered with testSite_. frame() and the lookups in the model follow the same pattern
// and need the new case too.
QLineEdit* ClientFormDetails::field(ClientFormField field) const
{
    switch (field) {
    case ClientFormField::company: return company_;
    case ClientFormField::facing: return facing_;
    case ClientFormField::testSite: break;
    }
    return testSite_;
}

FieldFrame* ClientFormDetails::frame(ClientFormField field) const
{
    switch (field) {
    case ClientFormField::company: return companyFrame_;
    case ClientFormField::facing: return facingFrame_;
    case ClientFormField::testSite: break;
    }
    return testSiteFrame_;
}

// Without a request lead the menu comes back empty rather than null. It belongs to this widget,
// which deletes it at the latest when it is destroyed itself.
QMenu* ClientFormDetails::makeReaderMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("clientReaderMenu"));
    const auto picker = clientReaderPicker(form_.project(), form_.concourse(), form_.state());
    if (!picker) return menu;
    for (const auto& item : picker->items) {
        auto* action = addLiteralMenuItem(*menu, qt(item.text));
        action->setCheckable(true);
        action->setChecked(item.checked);
        // The choice is captured by value because `picker` is gone when the function returns, long
        // before an item is triggered.
        connect(action, &QAction::triggered, this, [this, choice = item.choice] { form_.chooseReader(choice); });
    }
    return menu;
}

// The title and footnote come from the form's frame, so that has to be up to date before this
// runs; the face and the picker are worked out here from the current records.
void ClientFormDetails::refresh()
{
    const ClientFormState& state = form_.state();
    const auto& frame = form_.frame();
    const auto face = clientDetailsFace(form_.project(), state);
    title_->setText(qt(frame.detailsTitle));
    footnote_->setVisible(frame.detailsFootnote.has_value());
    if (frame.detailsFootnote) footnote_->setText(qt(*frame.detailsFootnote));

    // The focused field is written too. While someone types, the state already holds the same text
    // and nothing happens; after a save that trimmed "Acme " to "Acme", the shorter text appears.
    showText(*company_, state.companyText);
    showText(*facing_, state.facingText);
    showText(*testSite_, state.testSiteText);
    setBusy(*company_, face.companyBusy, face.editable);
    setBusy(*facing_, face.facingBusy, face.editable);
    setBusy(*testSite_, face.testSiteBusy, face.editable);
    companyFrame_->setRefused(face.companyRefused);
    testSiteFrame_->setRefused(face.testSiteRefusal.has_value());
    facingPlaceholder_->setText(qt(face.facingPlaceholder));
    testSiteRefusal_->setVisible(face.testSiteRefusal.has_value());
    if (face.testSiteRefusal) testSiteRefusal_->setMessage(*face.testSiteRefusal);

    // The picker is computed afresh because it depends on the project, the record and a choice in
    // flight. Without a lead the row is hidden and the button keeps its old label unseen.
    const auto picker = clientReaderPicker(form_.project(), form_.concourse(), state);
    readerRow_->setVisible(picker.has_value());
    if (picker) {
        reader_->setText(qt(picker->label));
        setBusy(*reader_, picker->busy, picker->enabled);
    }
}

} // namespace kestrove::app
