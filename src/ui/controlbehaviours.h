#pragma once
// The control behaviours the windows rely on that Qt does not give as such:
// an edit field with a leaving event, and a hint switch that shows tooltips
// only while it is on.

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>

#include <utility>
#include <vector>

namespace kova::ui {

// Raises exited() when the focus moves to another control of its window
// (not when the window itself loses the focus or a popup opens).
class ExitEdit : public QLineEdit
{
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

signals:
    void exited();

protected:
    void focusOutEvent(QFocusEvent *event) override;
};

// The hints of one window: each control's hint is its tooltip while the
// switch is on, and it has none while the switch is off.
class HintSwitch
{
public:
    void add(QWidget *control, QString hint);
    void setOn(bool on);

private:
    struct Hint
    {
        QPointer<QWidget> control;
        QString text;
    };
    void apply(const Hint &hint) const;

    std::vector<Hint> m_hints;
    bool m_on = false;
};

} // namespace kova::ui

namespace kova::ui {

// A control with its object name, by which a test or a style finds it.
template <typename Control, typename... Args>
Control *createNamed(QWidget *parent, const char *name, Args &&...args)
{
    auto *control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

} // namespace kova::ui
