#!/usr/bin/env bash
# Writes screenshots/report.html and, next to it, screenshots/report.png: karubin-report's page
# for the sample session log, checked and photographed in headless Chromium; report-answers.*
# the same for a log with its answer log; report-overview.* the centre overview of a log folder
# with a players list.
# usage: scripts/report-screenshot.sh [path/to/karubin-report]   (default: build/karubin-report)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
binary="${1:-$root/build/karubin-report}"
if [ ! -x "$binary" ]; then
  echo "karubin-report not built: $binary (run 'make build' first)" >&2
  exit 1
fi
mkdir -p "$root/screenshots"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 "$root/tests/report/check_report_page.py" \
  --report-binary "$binary" \
  --log "$root/tests/report/data/sample_sessions.csv" \
  --work-dir "$work/page" \
  --output "$root/screenshots/report.html" \
  --screenshot "$root/screenshots/report.png"
# The same with an answer log beside the session log: the page with the answers' figures.
python3 "$root/tests/report/check_report_page.py" \
  --report-binary "$binary" \
  --log "$root/tests/report/data/with_answers/sorvel_58_proverb_meaning_sessions.csv" \
  --work-dir "$work/page-answers" \
  --output "$root/screenshots/report-answers.html" \
  --screenshot "$root/screenshots/report-answers.png"
# The centre overview of a log folder with a players list, its sessions placed in the current
# week and the four before it, so that "this week" has figures.
python3 "$root/tests/report/make_players_fixture.py" "$work/players" \
  --monday "$(date -d "$(( $(date +%u) - 1 )) days ago" +%F)"
python3 "$root/tests/report/check_report_page.py" \
  --report-binary "$binary" --no-charts \
  --log "$work/players" \
  --work-dir "$work/page-overview" \
  --output "$root/screenshots/report-overview.html" \
  --screenshot "$root/screenshots/report-overview.png"
