#!/bin/sh
# Runs a command on the X display of $DISPLAY with a window manager (openbox), as a user's
# desktop has one: windows get frames, are placed and stacked by it. The manager is started
# first, given a moment to take the screen, and ended with the command.
openbox --sm-disable >/dev/null 2>&1 &
gerenciador=$!
sleep 1
"$@"
codigo=$?
kill "$gerenciador" 2>/dev/null
wait "$gerenciador" 2>/dev/null
exit "$codigo"
