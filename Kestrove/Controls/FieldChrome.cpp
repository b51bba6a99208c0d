/*
 * Builds the field without a parent, then hands it to the frame, which adopts it and follows its
 * focus.
 */
#include "Kestrove/Controls/FieldChrome.h"

#include "Kestrove/Controls/FieldFrame.h"
#include "KestroveKit/Design/Tokens.h"

#include <QLineEdit>

namespace kestrove::app {

FieldFrame* chromedLineEdit(QLineEdit*& field, QWidget* parent)
{
    field = framedLineEdit(nullptr, 10);
    return new FieldFrame(field, Tokens::Palette::canvas, 6, parent);
}

} // namespace kestrove::app
