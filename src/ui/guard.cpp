/*
 * Runs a handler and turns whatever it throws into a message box over owner and a false result, so
 * the caller needs no try block of its own.
 */
#include "ui/guard.h"

#include "ui/messagebox.h"
#include "ui/textconv.h"

#include <QString>

#include <exception>

namespace kova::ui {

bool runGuarded(QWidget *owner, const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception &error) {
        // kova::Exception derives from std::exception: one catch shows both.
        showMessage(owner, toQString(error.what()));
    } catch (...) {
        showMessage(owner, QStringLiteral("Erreur inconnue"));
    }
    return false;
}

} // namespace kova::ui
