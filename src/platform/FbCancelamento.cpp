// The one call on a connection that another thread makes while the connection's own thread may
// be inside the engine: the engine is built for it.
#include "FbDatabase.h"

#include <firebird/Interface.h>

void fb::Connection::cancelOperation() noexcept
{
    auto *anexo = static_cast<Firebird::IAttachment *>(handle());
    if (!anexo)
        return;
    Firebird::IStatus *status = Firebird::fb_get_master_interface()->getStatus();
    Firebird::CheckStatusWrapper erros(status);
    anexo->cancelOperation(&erros, fb_cancel_raise);
    // "Nothing to cancel" between two calls: the caller asks again.
    status->dispose();
}
