#include "ui/guardedhandlers.h"

#include "text/exceptions.h"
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
        // The program's own errors and the standard ones (out of memory) alike.
        showMessage(owner, toQString(failureText(error)));
    } catch (...) {
        showMessage(owner, QStringLiteral("Erreur inconnue"));
    }
    return false;
}

} // namespace kova::ui
