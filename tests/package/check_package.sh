#!/usr/bin/env bash
# Checks the Debian package that `make package` built: its menu entry and AppStream file, the
# icon sizes, that every library the programs load is a dependency, lintian, and finally the
# unpacked copy at work under Xvfb (tests/blackbox/packaged_program_test.py).
# usage: tests/package/check_package.sh [build folder]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$build/karubin_${version}_$(dpkg --print-architecture).deb
app_id=org.karubin.karubin

# Lintian warnings that stay, each with its reason. Any other warning or error fails.
declare -A accepted_warnings=(
  [package-section-games-but-has-usr-bin]="karubin-report is the carers' command-line tool, a user command (manual section 1) that belongs in /usr/bin beside the game in /usr/games"
)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
dpkg -x "$deb" "$root"
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

echo "== menu entry"
desktop_out=$(desktop-file-validate "$root/usr/share/applications/$app_id.desktop" 2>&1) ||
  fail "desktop-file-validate"
# Hints pass (Game and Education are both main categories, on purpose); warnings do not.
if grep -E "(error|warning):" <<<"$desktop_out"; then fail "desktop-file-validate complains"; fi

echo "== the record's menu entry"
# A second entry, "카루빈 기록 보기", writes the report into the documents folder and opens it.
desktop=$root/usr/share/applications/$app_id.desktop
grep -qx 'Actions=report;' "$desktop" || fail "the menu entry has no report action"
action=$(sed -n '/^\[Desktop Action report\]/,/^\[/p' "$desktop")
grep -qx 'Name\[ko\]=카루빈 기록 보기' <<<"$action" || fail "the report action's Korean name"
exec_line=$(sed -n 's/^Exec=//p' <<<"$action")
[ "$exec_line" = "/usr/bin/karubin-report --open" ] || fail "the report action runs: $exec_line"
"$root/usr/bin/karubin-report" --help | grep -q -- "--open" || fail "karubin-report lacks --open"

echo "== AppStream"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "appstreamcli validate"
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"

echo "== icons"
hicolor=$root/usr/share/icons/hicolor
for needed in 16x16 48x48; do
  [ -f "$hicolor/$needed/apps/$app_id.png" ] || fail "no $needed icon"
done
[ -f "$hicolor/scalable/apps/$app_id.svg" ] || fail "no scalable icon"
for png in "$hicolor"/*x*/apps/"$app_id.png"; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  file -b "$png" | grep -q "^PNG image data, ${size/x/ x }," || fail "$png is not $size: $(file -b "$png")"
done

echo "== dependencies"
# Each library the programs load must come from a package that Depends names.
depends=$(dpkg-deb -f "$deb" Depends)
depends_names=$(sed -e 's/ *([^)]*)//g' -e 's/ *[,|] */\n/g' <<<"$depends")
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for lib in $(objdump -p "$root/usr/games/karubin" "$root/usr/bin/karubin-report" |
             awk '/NEEDED/ {print $2}' | sort -u); do
  owner=$(dpkg -S "*/$multiarch/$lib" | head -n 1 | cut -d: -f1)
  grep -qxF "$owner" <<<"$depends_names" || fail "$lib ($owner) is not in Depends: $depends"
done

echo "== lintian"
suppress=$(IFS=,; echo "${!accepted_warnings[*]}")
lintian --fail-on error,warning --suppress-tags "$suppress" "$deb" || fail "lintian"
for tag in "${!accepted_warnings[@]}"; do
  echo "accepted warning $tag: ${accepted_warnings[$tag]}"
done

echo "== the unpacked copy at work"
/usr/bin/python3 "$here/../blackbox/packaged_program_test.py" "$deb" || fail "packaged program"

exit $failed
