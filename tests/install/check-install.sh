#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks what lands where, and starts the installed
# Pictoria offscreen from that prefix made read-only: it must set up its per-user program
# folder, write its run log there and reach the main window.
# Then makes the Debian package and checks its control fields.
# Usage: check-install.sh <build-dir> <app-id> <version> <source-dir>
set -euo pipefail
build=$(cd "$1" && pwd)
app_id=$2
version=$3
source=$4

root=$(mktemp -d -t pictoria-install-XXXXXX)
pid=
# Installing here (and cpack's staging) rewrites the build's install manifest, which the
# uninstall target reads: the user's own installation must stay the one it removes.
manifest=$build/install_manifest.txt
[ ! -f "$manifest" ] || cp -p "$manifest" "$root/install_manifest.saved"
cleanup() {
  if [ -f "$root/install_manifest.saved" ]; then
    cp -p "$root/install_manifest.saved" "$manifest"
  else
    rm -f "$manifest"
  fi
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  chmod -R u+w "$root" 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT
# A space in the prefix: the desktop entries must quote the programs' paths.
prefix="$root/prefix with space"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { local what=$1; shift; "$@" || fail "$what"; }

cmake --install "$build" --prefix "$prefix" > "$root/install.log" || { cat "$root/install.log"; exit 1; }

# --- Layout ---
for program in Pictoria PictoriaPatcher pictoria-cli; do
  check "bin/$program is an installed program" test -x "$prefix/bin/$program" -a -f "$prefix/bin/$program"
done
library=$prefix/lib/pictoria/codec/libpixlode.so
check "the codec library is in lib/pictoria/codec" test -f "$library"
check "the codec library is not executable" test ! -x "$library"
data=$prefix/share/pictoria
check "painting styles are installed" compgen -G "$data/*.PCS" > /dev/null
check "frame textures are installed" compgen -G "$data/Textures/*" > /dev/null
for doc in readme.html readme.txt; do
  check "$doc is installed with the data" test -f "$data/$doc"
done
stray=$(find "$data" \( -name Pictoria -o -name PictoriaPatcher -o -name pictoria-cli -o -name '*.so' \
                      -o -name PICT_Log.txt -o -name PCStemp.bmp -o -name '.*' \) -print)
check "no programs, libraries or run leftovers among the data: $stray" test -z "$stray"
writable=$(find "$prefix" -perm /022 ! -type l -print)
check "nothing installed writable by others: $writable" test -z "$writable"

# PNG width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }'; }
for size in 16 32 48 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  if [ -f "$icon" ]; then
    check "the ${size}px icon is ${size}x${size}" test "$(png_size "$icon")" = "${size}x${size}"
  else
    fail "no ${size}px icon"
  fi
done

for entry in "$prefix/share/applications/"*.desktop; do
  check "desktop-file-validate $(basename "$entry")" desktop-file-validate "$entry"
done
entry=$prefix/share/applications/$app_id.desktop
check "the desktop entry starts the installed program with the files opened" \
  grep -qxF "Exec=\"$prefix/bin/Pictoria\" %F" "$entry"
# "Open with Pictoria": every picture type the loader takes, JPEG and PNG among them.
for type in image/jpeg image/png image/bmp; do
  check "the desktop entry opens $type" grep -qE "^MimeType=(.*;)?$type;" "$entry"
done
check "appstreamcli validate" appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml"

check "pictoria-cli --version is $version" test "$("$prefix/bin/pictoria-cli" --version)" = "pictoria-cli $version"
check "the change log's newest entry is $version" \
  test "$(gzip -dc "$prefix/share/doc/pictoria/changelog.gz" | head -1)" = "pictoria ($version) unstable; urgency=medium"
check "the AppStream release is $version" grep -qF "<release version=\"$version\"" "$prefix/share/metainfo/$app_id.metainfo.xml"

for page in Pictoria PictoriaPatcher pictoria-cli; do
  check "man page $page.1 is installed" test -f "$prefix/share/man/man1/$page.1.gz"
done
check "the copyright file carries the font's licence" grep -q "SIL OPEN FONT LICENSE" "$prefix/share/doc/pictoria/copyright"

# Every text that names the picture formats names those of the format table, as the program
# itself lists them.
formats=$("$prefix/bin/pictoria-cli" export --help | tr -s ' \n' '  ' | sed -n 's/.*Saves each picture (\([^)]*\)).*/\1/p')
check "pictoria-cli export --help names the picture formats" test -n "$formats"
one_line() { tr -s ' \n' '  '; }
for doc in "$source/README.md" "$data/readme.txt" "$data/readme.html" "$prefix/share/metainfo/$app_id.metainfo.xml"; do
  check "$(basename "$doc") names the picture formats: $formats" grep -qF "$formats" <(one_line < "$doc")
done
check "the manual page names the picture formats: $formats" \
  grep -qF "$formats" <(gzip -dc "$prefix/share/man/man1/Pictoria.1.gz" | one_line)

# Every command pictoria-cli lists has its own help and a section in the manual page.
cli=$prefix/bin/pictoria-cli
"$cli" --help > "$root/help.txt" || fail "pictoria-cli --help"
commands=$(sed -n '/^commands:/,$ s/^  \([a-z][a-z0-9-]*\).*/\1/p' "$root/help.txt" | sort -u)
check "pictoria-cli --help lists commands" test -n "$commands"
manual=$(gzip -dc "$prefix/share/man/man1/pictoria-cli.1.gz")
for command in $commands; do
  "$cli" "$command" --help > /dev/null || fail "pictoria-cli $command --help"
  grep -qxF ".SS $command" <<< "$manual" || fail "the manual page has no section for $command"
done

# --- Starting the installed program from a read-only prefix ---
home=$root/home
mkdir -p "$home/config" "$home/runtime" "$root/etc" "$root/elsewhere"
chmod 700 "$home/runtime"
chmod 755 "$root"
run_as=()
if [ "$(id -u)" -eq 0 ]; then
  # Root writes anywhere: run as nobody, to whom the prefix is read-only.
  chown -R 65534:65534 "$home"
  run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
else
  chmod -R a-w "$prefix"
fi
listing_before=$(cd "$prefix" && find . -printf '%p %s %T@\n' | sort)

log=$home/data/pictoria/PICT_Log.txt
(cd "$root/elsewhere" &&
 exec env -i PATH="$PATH" HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
          XDG_CONFIG_DIRS="$root/etc" XDG_RUNTIME_DIR="$home/runtime" \
          QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
          "${run_as[@]}" "$prefix/bin/Pictoria" > "$root/run.out" 2>&1) &
pid=$!
# An ended child stays a zombie until waited for, and kill -0 still finds a zombie.
alive() {
  local stat
  stat=$(cat "/proc/$pid/stat" 2>/dev/null) || return 1
  stat=${stat##*) }   # the state follows the parenthesised program name
  [[ $stat != Z* ]]
}
# "Starting Pictoria." is the last line before the main window runs; still running two seconds
# later, the program is in the main window's loop (a failed start-up ends it at once).
for _ in $(seq 1 600); do
  if [ -f "$log" ] && grep -q "^Starting Pictoria\." "$log"; then break; fi
  alive || break
  sleep 0.1
done
sleep 2
if alive; then
  kill "$pid"
  wait "$pid" 2>/dev/null || true
else
  fail "the installed Pictoria ended by itself: $(cat "$root/run.out")"
fi
pid=

if [ -f "$log" ]; then
  check "the run log starts with Log Started" test "$(head -1 "$log")" = $'Log Started\r'
  check "start-up reached the main window" grep -q "^Starting Pictoria\." "$log"
else
  fail "no run log in the per-user folder: $(cat "$root/run.out")"
fi
user_folder=$home/data/pictoria
for style in "$data"/*.PCS; do
  check "the per-user folder offers $(basename "$style")" test "$(readlink "$user_folder/$(basename "$style")")" = "$style"
done
check "the per-user folder links the codec library" test "$(readlink "$user_folder/libpixlode.so")" = "$library"
check "the program wrote nothing into the prefix" test "$(cd "$prefix" && find . -printf '%p %s %T@\n' | sort)" = "$listing_before"
check "the installation is recorded for the patcher" \
  grep -qxF "PICTORIA_PATH=$prefix/bin" "$home/config/Torva/Pictoria.ini"

# --- The Debian package ---
deb_folder=$root/deb
(cd "$build" && cpack -G DEB -B "$deb_folder") > "$root/cpack.log" 2>&1 || fail "cpack: $(cat "$root/cpack.log")"
warnings=$(grep -i -A2 "warning" "$root/cpack.log" || true)
check "cpack warns of nothing: $warnings" test -z "$warnings"
deb=$(compgen -G "$deb_folder/pictoria_*.deb" || true)
if [ -n "$deb" ]; then
  field() { dpkg-deb -f "$deb" "$1"; }
  check "the package is version $version" test "$(field Version)" = "$version"
  depends=$(field Depends | tr -d ' ' | tr ',' '\n' | sed 's/(.*//')
  for needed in qt6-qpa-plugins qt6-image-formats-plugins libheif1; do
    check "the package depends on $needed" grep -qxF "$needed" <<< "$depends"
  done
  description=$(field Description | tr -s ' \n' '  ')
  check "the description names the picture formats: $formats" grep -qF "$formats" <<< "$description"
  scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'inst$|rm$' || true)
  check "the package has no maintainer scripts: $scripts" test -z "$scripts"
  check "the package installs the codec library in /usr/lib/pictoria/codec" \
    grep -q '^\./usr/lib/pictoria/codec/libpixlode\.so$' <<< "$(dpkg-deb --fsys-tarfile "$deb" | tar -t)"
else
  fail "cpack made no package: $(cat "$root/cpack.log")"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "installed layout and start-up from a read-only prefix: all checks passed"
