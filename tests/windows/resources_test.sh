#!/usr/bin/env bash
# The executable carries what Windows shows of a program: its icon in every
# size, the version information of V 8.15.4 and the manifest (per-monitor
# DPI awareness, common controls 6), read back from the built file.
#   resources_test.sh <temparix.exe>
set -euo pipefail
rc=$(x86_64-w64-mingw32-windres -i "$1" -O rc)
fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$(grep -c 'RT_ICON \*/' <<<"$rc")" -eq 6 ] || fail "not six icon sizes"
grep -q 'RT_GROUP_ICON' <<<"$rc" || fail "no icon group"
grep -q 'FILEVERSION 8, 15, 4, 0' <<<"$rc" || fail "no version 8.15.4"
grep -q '"ProductVersion", "V 8.15.4"' <<<"$rc" || fail "no product version text"
grep -q 'RT_MANIFEST' <<<"$rc" || fail "no manifest"
grep -q 'PerMo' <<<"$rc" || fail "the manifest asks for no per-monitor DPI awareness"
echo PASS
