#!/usr/bin/env bash
# The Debian package, as a user meets it: it holds exactly what the install
# rules lay out, lintian finds no error in it, its desktop entry and metadata
# pass their validators, and the program unpacked from it (dpkg-deb -x) starts
# under Xvfb through /usr/bin with its digits font, its icon and its manual,
# which F1 in the first-start notice opens at "Bedienung".
#   package_test.sh <build folder>
build=$(cd "$1" && pwd)
source "$(dirname "$0")/../x11/xvfb_lib.sh" "$build/bin"

(cd "$build" && cpack -G DEB >/dev/null) || fail "cpack failed"
deb=$(ls "$build"/dist/temparix_*.deb | head -n 1)
[ -f "$deb" ] || fail "no package"

# Exactly what the install rules lay out.
DESTDIR=$work/installed cmake --install "$build" --prefix /usr >/dev/null
(cd "$work/installed" && find . -mindepth 1 ! -type d | sed 's|^\./||' | sort) >"$work/rules.txt"
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort >"$work/deb.txt"
diff "$work/rules.txt" "$work/deb.txt" >"$work/diff.txt" || fail "package and install rules differ: $(cat "$work/diff.txt")"
for f in usr/bin/temparix usr/lib/temparix/temparix usr/lib/temparix/DIGIRU__.TTF \
    usr/lib/temparix/speaker/0-5.wav usr/lib/temparix/speaker/en/0-5.wav usr/lib/temparix/Bang.wav \
    usr/lib/temparix/Temparix-de.html usr/lib/temparix/help/running.png \
    usr/lib/temparix/help/en/running.png \
    usr/lib/temparix/temparix_adapter.h usr/lib/temparix/temparix-fifo-adapter.so \
    usr/lib/temparix/temparix-audio.so \
    usr/lib/temparix/adapter-check usr/share/applications/temparix.desktop \
    usr/share/icons/hicolor/48x48/apps/temparix.png usr/share/icons/hicolor/scalable/apps/temparix.svg \
    usr/share/metainfo/org.example.temparix.metainfo.xml usr/share/doc/temparix/copyright \
    usr/share/man/man1/temparix.1.gz; do
    grep -qxF "$f" "$work/deb.txt" || fail "the package lacks $f"
done
echo "package: $(wc -l <"$work/deb.txt") files, as the install rules lay them out"

lintian "$deb" >"$work/lintian.txt" 2>&1 || true
grep -q '^E:' "$work/lintian.txt" && fail "lintian: $(grep '^E:' "$work/lintian.txt")"
grep -q 'maintscript-calls-ldconfig' "$work/lintian.txt" && fail "lintian: $(grep ldconfig "$work/lintian.txt")"
echo "lintian: no errors ($(grep -c '^W:' "$work/lintian.txt" || true) warnings)"

dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/temparix.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.example.temparix.metainfo.xml" >/dev/null ||
    fail "metainfo: $(appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.example.temparix.metainfo.xml")"

# The unpacked program, started through its link, with a desktop opener that notes what it is asked.
mkdir -p "$work/desktop"
printf '#!/bin/sh\necho "$*" >>"%s"\n' "$work/opened" >"$work/desktop/xdg-open"
chmod +x "$work/desktop/xdg-open"
export PATH="$work/desktop:$PATH"
program=$work/root/usr/bin/temparix
start_titled "Temparix V 8.15.4"
wait_for "viewable \"\$(window_id Hinweis)\"" || fail "no first-start notice"
notice=$(window_id Hinweis)
xdotool windowfocus --sync "$notice" key F1
wait_for "[ -s '$work/opened' ]" || fail "F1 opened nothing"
[ "$(cat "$work/opened")" = "file://$work/root/usr/lib/temparix/Temparix-de.html#bedienung" ] ||
    fail "F1 opened $(cat "$work/opened")"
grep -q 'id="bedienung"' "$work/root/usr/lib/temparix/Temparix-de.html" || fail "no section Bedienung"
close_notice
# Any other box now would be a missing font or file.
sleep 0.5
for title in Information Error Fehler; do
    viewable "$(window_id "$title")" && fail "a box '$title' came up"
done
xprop -id "$window" _NET_WM_ICON | grep -q '_NET_WM_ICON(CARDINAL) = ' || fail "no window icon"
import -window root "$work/shot.png"
cp "$work/shot.png" "${PACKAGE_SHOT:-/dev/null}" 2>/dev/null || true
kill -TERM "$app"
wait "$app" || fail "the program did not end cleanly"
echo PASS
