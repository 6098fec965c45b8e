#!/usr/bin/env bash
# Writes screenshots/report.html and, next to it, screenshots/report.png: karubin-report's page
# for the sample session log, checked and photographed in headless Chromium; report-answers.*
# the same for a log with its answer log.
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
