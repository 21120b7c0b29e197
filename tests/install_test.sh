#!/bin/sh
# make install then make uninstall: the installed program is stripped, and uninstalling
# leaves the prefix exactly as it was (folders that were there, and a file of someone
# else's, stay; folders the install made go).
#   tests/install_test.sh SOURCE_DIR BUILD_DIR
set -eu
src=$1 build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export DESTDIR="$tmp/stage" ZODIORA_MANIFEST="$tmp/manifest"
mkdir -p "$DESTDIR/opt/z/share/doc/other" "$DESTDIR/opt/z/bin"
echo keep >"$DESTDIR/opt/z/share/doc/other/file"
before=$(cd "$tmp/stage" && find . | sort)

"$src/tools/install-tree" install "$build" /opt/z 2>/dev/null >/dev/null
bin="$DESTDIR/opt/z/bin/zodiora"
[ -x "$bin" ] || { echo "FAIL: no installed program"; exit 1; }
if readelf -S "$bin" | grep -q '\.debug_info'; then
  echo "FAIL: the installed program keeps its debug information"; exit 1
fi
readelf -S "$build/zodiora" | grep -q '\.debug_info' ||
  { echo "FAIL: the build's program lost its debug information"; exit 1; }
[ -f "$DESTDIR/opt/z/share/man/man1/zodiora.1" ] || { echo "FAIL: no manual page"; exit 1; }
grep -q "^file $DESTDIR/opt/z/bin/zodiora\$" "$ZODIORA_MANIFEST" ||
  { echo "FAIL: the manifest does not name the staged program"; exit 1; }

"$src/tools/install-tree" uninstall "$build" /opt/z
after=$(cd "$tmp/stage" && find . | sort)
if [ "$before" != "$after" ]; then
  echo "FAIL: the prefix differs after uninstall:"
  printf '%s\n' "$before" >"$tmp/b"; printf '%s\n' "$after" >"$tmp/a"
  diff "$tmp/b" "$tmp/a" || true
  exit 1
fi
[ ! -e "$ZODIORA_MANIFEST" ] || { echo "FAIL: the manifest is left"; exit 1; }
echo "install and uninstall: 1 passed, 0 failed"
