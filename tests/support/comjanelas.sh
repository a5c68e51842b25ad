#!/bin/sh
# Runs a command on the X display of $DISPLAY with a window manager (openbox), as a user's
# desktop has one: windows get frames, are placed and stacked by it. The manager is started
# first and the command runs only once the manager owns the screen: it announces itself on the
# root window (_NET_SUPPORTING_WM_CHECK) after it has taken over the placing of windows, and
# publishes the work area (_NET_WORKAREA) the program sizes its windows by. A busy machine may
# take long to start it, so the wait is bounded generously; the manager ends with the command.
# What openbox says is kept: it is told when it gives up. It is started again when it ends
# before owning the screen (a loaded machine has seen it end so, once in a while).
saida_gerenciador=$(mktemp)
trap 'rm -f "$saida_gerenciador"' EXIT
inicia_gerenciador() {
    openbox --sm-disable >"$saida_gerenciador" 2>&1 &
    gerenciador=$!
}
inicia_gerenciador
tentativas=1

dono_da_tela() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
        xprop -root _NET_WORKAREA 2>/dev/null | grep -q '='
}

prazo=$(($(date +%s) + 120))
until dono_da_tela; do
    if ! kill -0 "$gerenciador" 2>/dev/null; then
        if [ "$tentativas" -lt 5 ]; then
            tentativas=$((tentativas + 1))
            sleep 0.5
            inicia_gerenciador
            continue
        fi
        echo "comjanelas.sh: openbox terminou antes de ocupar a tela ($tentativas vezes):" >&2
        cat "$saida_gerenciador" >&2
        exit 125
    fi
    if [ "$(date +%s)" -ge "$prazo" ]; then
        echo "comjanelas.sh: openbox não ocupou a tela a tempo" >&2
        kill "$gerenciador" 2>/dev/null
        exit 125
    fi
    sleep 0.05
done

"$@"
codigo=$?
kill "$gerenciador" 2>/dev/null
wait "$gerenciador" 2>/dev/null
exit "$codigo"
