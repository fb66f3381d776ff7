#!/bin/sh
# Installs the build into a scratch prefix and starts the installed game from another folder: it
# must find its own assets under PREFIX/share, and the desktop entry and icon must be in place.
set -eu
build=$1
prefix=$2
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
prefix=$(cd "$prefix" && pwd -P)
fail() { echo "DesktopInstall: $*"; exit 1; }
for f in bin/siegeline share/applications/siegeline.desktop share/icons/hicolor/scalable/apps/siegeline.svg \
         share/siegeline/assets/Localisation/English.xml; do
  [ -e "$prefix/$f" ] || fail "$f was not installed"
done
grep -qx 'Exec=siegeline' "$prefix/share/applications/siegeline.desktop" || fail "the desktop entry does not start siegeline"
grep -qx 'Icon=siegeline' "$prefix/share/applications/siegeline.desktop" || fail "the desktop entry names another icon"
cd /
"$prefix/bin/siegeline" --headless --frames 3 --save-dir "$prefix/save" 2>"$prefix/run.log" ||
  { cat "$prefix/run.log"; fail "the installed game did not run"; }
grep -q "assets from $prefix/share/siegeline/assets\$" "$prefix/run.log" ||
  { cat "$prefix/run.log"; fail "the installed game did not take its installed assets"; }
echo "DesktopInstall: installed to $prefix; the game started from / and took $prefix/share/siegeline/assets"
