#pragma once

// The app's look of a one-line text field in sheets: no bezel of its own, ink text, 10 points of
// inner space at each side, 28 points high, in a box filled with the field background with a
// 6-point corner whose border and outer ring show focus, or a refusal, which wins. The box follows
// the field's focus by itself; the caller sets the refusal. (The desktop has no writing tools to
// switch off in these fields.)

class QLineEdit;
class QWidget;

namespace kestrove::app {

class FieldFrame;

// A new field of that look in its box, a child of `parent`; `field` receives the field.
FieldFrame* chromedLineEdit(QLineEdit*& field, QWidget* parent);

} // namespace kestrove::app
