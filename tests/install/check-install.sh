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
module=$(cd "$prefix" && ls lib*/siegeline/siegeline-sdl.so lib/*/siegeline/siegeline-sdl.so 2>/dev/null | head -n 1)
[ -n "$module" ] || fail "the desktop backend module (lib/siegeline/siegeline-sdl.so) was not installed"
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
# In a window (SDL's offscreen one, so no display is needed): the installed game finds its backend.
# Drawn in software all the way: a GL library loaded behind the frame leaks at exit (sanitizer build).
SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy \
  "$prefix/bin/siegeline" --world 1 --level 1 --frames 2 --save-dir "$prefix/save-window" 2>"$prefix/window.log" ||
  { cat "$prefix/window.log"; fail "the installed game did not open its window"; }
grep -q "on the sdl backend" "$prefix/window.log" ||
  { cat "$prefix/window.log"; fail "the installed game did not run on its desktop backend"; }
# Without its backend the game says so and what to do, and stops; the save folder is not touched.
rm "$prefix/$module"
if "$prefix/bin/siegeline" --world 1 --level 1 --frames 2 --save-dir "$prefix/save-nomodule" 2>"$prefix/nomodule.log"; then
  fail "the game ran without its desktop backend"
fi
grep -q "siegeline-sdl.so) could not be loaded.*run it with --headless" "$prefix/nomodule.log" ||
  { cat "$prefix/nomodule.log"; fail "a missing desktop backend was not reported"; }
[ ! -e "$prefix/save-nomodule" ] || fail "the game touched its save folder without a window to show"
echo "DesktopInstall: installed to $prefix; the game started from / and took $prefix/share/siegeline/assets; its window opened with $module"
