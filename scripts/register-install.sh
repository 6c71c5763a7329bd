#!/usr/bin/env bash
# Records a program folder as the installed Pictoria in the machine-wide settings
# (Torva/Pictoria.ini under the first folder of $XDG_CONFIG_DIRS), so that PictoriaPatcher
# finds it. A value naming another existing installation is left alone; where the settings
# cannot be written, nothing happens.
# Usage: scripts/register-install.sh <program-folder>
set -euo pipefail

program=$(cd "$1" && pwd)
dirs=${XDG_CONFIG_DIRS:-}
first=${dirs%%:*}
ini="${first:-/etc/xdg}/Torva/Pictoria.ini"

# Keys before the first section header belong to [General], as the settings reader has it.
# Both awk programs below track that in `general`.
section='/^\[/ { general = ($0 ~ /^\[General\][ \t\r]*$/) }'
key='general && /^[ \t]*PICTORIA_PATH[ \t]*=/'

current=""
if [ -f "$ini" ]; then
  current=$(awk 'BEGIN { general = 1 } '"$section"'
                 '"$key"' { sub(/^[^=]*=[ \t]*/, ""); sub(/[ \t\r]*$/, ""); print; exit }' "$ini")
  if [[ $current == \"*\" ]]; then
    current=${current:1:${#current}-2}
    current=${current//\\\"/\"}
    current=${current//\\\\/\\}
  fi
fi
[ "$current" = "$program" ] && exit 0
if [ -n "$current" ] && [ -e "$current/Pictoria" ]; then
  echo "PictoriaPatcher keeps the installation recorded in $ini: $current"
  exit 0
fi

folder=$(dirname "$ini")
mkdir -p "$folder" 2>/dev/null && [ -w "$folder" ] || exit 0
[ ! -e "$ini" ] || [ -w "$ini" ] || exit 0

# Quoted, with backslashes and quotes escaped, so any folder name reads back as one string.
quoted=${program//\\/\\\\}
quoted=${quoted//\"/\\\"}
export PICTORIA_LINE="PICTORIA_PATH=\"$quoted\""

temporary=$(mktemp "$ini.XXXXXX")
trap 'rm -f "$temporary"' EXIT
if [ -s "$ini" ]; then
  # Replace the value where it stands, or add it at the end of the first [General] part.
  awk 'BEGIN { general = 1; line = ENVIRON["PICTORIA_LINE"] }
       /^\[/ && general && !done && NR > 1 { print line; done = 1 }
       '"$section"'
       '"$key"' { if (!done) print line; done = 1; next }
       { print }
       END { if (!done) { if (!general) print "[General]"; print line } }' "$ini" > "$temporary"
else
  printf '[General]\n%s\n' "$PICTORIA_LINE" > "$temporary"
fi
chmod 644 "$temporary"
mv -f "$temporary" "$ini"
trap - EXIT
echo "PictoriaPatcher will patch the Pictoria in $program ($ini)"
