// Who listens where a connection to a server of this computer goes. While the server is down
// (after a reboot, before it starts, after a crash) any user of the computer may listen on its
// port, and what a client sends first (the database's path, the login, the start of the
// password's proof) would go to that user's program.
#pragma once

#include <QString>

namespace fb {

// For a location on a server of this computer ("localhost:/x.fdb", "127.0.0.1/3051:/x.fdb",
// "[::1]/3051:/x.fdb", "inet://localhost:3051//x.fdb"; `defaultPort` when it names none): the
// refusal to connect when the port's listener, on an address the connection may reach, is a
// program of another system user than the server's own (firebird) or root, naming that user,
// the port and what to do. Empty when the listeners are the server's or root's, when nobody
// listens (the connection then fails by itself), and for a file of this computer or a server
// of another host, which cannot be checked from here.
QString foreignListener(const QString &location, int defaultPort);

}  // namespace fb
