#!/usr/bin/env bash
# Checks that the platform's wings include only their own or lower wings, and
# that the windows' code uses no start-up code. Prints each offending include
# and exits 1 if there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

# What each wing may include besides itself.
declare -A allowed=(
    [window]=""
    [desktop]="window"
    [picture]="window"
    [controls]="window desktop picture"
    [builder]="window desktop picture controls"
)
status=0
for wing in "${!allowed[@]}"; do
    for other in window desktop picture controls builder; do
        [ "$other" = "$wing" ] && continue
        case " ${allowed[$wing]} " in *" $other "*) continue ;; esac
        if grep -rnE "#include \"platform/$other/" "platform/$wing"; then status=1; fi
    done
    if grep -rnE '#include "(app|browser|info)/' "platform/$wing"; then status=1; fi
done
# The windows share app/'s product pieces, never the start-up.
if grep -rnE '#include "app/(main|programwindows)' browser info 2>/dev/null; then status=1; fi
[ $status -eq 0 ] && echo "layers: every include runs downwards"
exit $status
