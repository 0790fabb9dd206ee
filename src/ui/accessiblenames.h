#pragma once
// Accessible names for the controls of a form, from the captions the user reads.

#include <QString>

class QWidget;

namespace kova::ui {

// A caption as it reads: without its mnemonic's '&' ("&&" reads as "&").
QString captionWithoutMnemonic(const QString &caption);

// The caption that names control: its own (buttons, check boxes), else that
// of the label whose buddy it is; empty when it has none.
QString captionOf(const QWidget *control);

// Every control of form that takes the focus gets an accessible name, unless
// it has one: its caption as it reads. A caption that several controls of the
// form share is followed by the title of the group box that holds each, in
// parentheses: "Explorer (Fichier source)".
void nameControlsForAccessibility(QWidget *form);

} // namespace kova::ui
