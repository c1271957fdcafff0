// Stand-ins for the shared routines while the geometry tests run without the program: weak, so
// the real definitions win whenever the application core is linked in.
#include "utilities.h"

#include <QDebug>

namespace app {

namespace {
MessageHandler &handlerRef()
{
    static MessageHandler h;
    return h;
}
} // namespace

__attribute__((weak)) void setMessageHandler(MessageHandler handler) { handlerRef() = std::move(handler); }
__attribute__((weak)) MessageHandler messageHandler() { return handlerRef(); }
__attribute__((weak)) short presetResult(short buttons) { return (buttons == 1 || buttons == 3) ? 2 : 7; }
__attribute__((weak)) short ShowMsg(const QString &text, short icon, short buttons, const QString &title)
{
    if (handlerRef())
        return handlerRef()(text, icon, buttons, title);
    qWarning().noquote() << title << ":" << text;
    return presetResult(buttons);
}
__attribute__((weak)) void ReportError(const QString &text) { ShowMsg(text, IconCritical, ButtonsOk, QString()); }

} // namespace app
