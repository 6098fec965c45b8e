# The browser build, included by the Makefile.
#   make web              build it into build-web/ (wasm libraries cached outside the clone)
#   make serve            serve build-web/ on http://127.0.0.1:8000/
#   make test-web         build it and run its tests in Chromium
#   make screenshots-web  screenshots/web-*.png of the page in each screen, also zoomed and small
#   make measure-web      download size and time until the menu acts
WEB_DIR := build-web
WEB_TESTS := tests/web

.PHONY: web serve test-web screenshots-web measure-web web-test-deps web-node-modules

web:
	scripts/build-web.sh

serve: web
	python3 -m http.server --bind 127.0.0.1 8000 -d $(WEB_DIR)

# playwright-core and axe-core only (no browser download): the tests drive Debian's Chromium.
web-test-deps:
	scripts/install-deps.sh web
	$(MAKE) web-node-modules

# npm ci once per lockfile: npm writes node_modules/.package-lock.json, newer than the lockfile.
web-node-modules: $(WEB_TESTS)/node_modules/.package-lock.json

$(WEB_TESTS)/node_modules/.package-lock.json: $(WEB_TESTS)/package-lock.json $(WEB_TESTS)/package.json
	cd $(WEB_TESTS) && npm ci --no-audit --no-fund --loglevel=error

# report.test.mjs compares the page's report with the desktop karubin-report's; report_overview
# checks the desktop karubin-report's centre overview in the browser.
test-web: web web-test-deps configure
	cmake --build $(BUILD) -j$(JOBS) --target karubin-report
	cd $(WEB_TESTS) && node --test game.test.mjs page.test.mjs app.test.mjs record.test.mjs answers.test.mjs report.test.mjs teaching.test.mjs play_settings.test.mjs settings.test.mjs speech.test.mjs players.test.mjs report_overview.test.mjs

screenshots-web: web web-test-deps
	cd $(WEB_TESTS) && node screenshots.mjs

measure-web: web web-test-deps
	cd $(WEB_TESTS) && node measure.mjs
