# Entry points for people and CI. `make run` and `make test` install what they need first.
JOBS ?= $(shell nproc)
BUILD := build
ASAN_BUILD := build-asan
CMAKE_FLAGS ?=

.PHONY: deps test-deps all-deps package-deps configure build run check check-slow test test-native test-asan \
        bench screenshots clean format format-check package test-package

# The browser build, the Windows build and the fuzzers have make fragments of their own.
-include web.mk
include windows.mk
include fuzz/fuzz.mk

deps:
	scripts/install-deps.sh desktop

test-deps:
	scripts/install-deps.sh test

package-deps:
	scripts/install-deps.sh package

# Every package group and every npm folder the test stages use, in one step before the first
# stage, so that no stage can lean on what a later stage installs.
all-deps:
	scripts/install-deps.sh all
	$(MAKE) web-node-modules

configure:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	cmake --build $(BUILD) -j$(JOBS)

run: deps build
	./$(BUILD)/karubin

test-native: test-deps build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

test-asan: test-deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKARUBIN_SANITIZE=ON >/dev/null
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j$(JOBS)

# The inner loop: the native build and its quick tests (README: what it skips). The tests
# labelled slow (windows under Xvfb, the game played at its own pace, the report in Chromium,
# the voice service) are check-slow's.
check: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) -LE slow
	@echo "The slow tests (label slow) were left out: make check-slow runs them."

check-slow: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) -L slow

test: all-deps
	$(MAKE) format-check test-native test-asan test-fuzz test-web test-package test-windows

# Every C++ file of the project in the house format (.clang-format at the root), and every
# JavaScript file in Prettier's (.prettierrc.json) and passing ESLint (eslint.config.mjs); both
# tools are npm packages of the browser tests' folder.
FORMAT_FILES = $(shell git ls-files '*.cpp' '*.h')
JS_FILES = $(shell git ls-files '*.js' '*.mjs')
NODE_BIN = $(WEB_TESTS)/node_modules/.bin

format: test-deps
	$(MAKE) web-node-modules
	clang-format -i $(FORMAT_FILES)
	$(NODE_BIN)/prettier --write --log-level warn $(JS_FILES)
	$(NODE_BIN)/eslint --max-warnings 0 $(JS_FILES)

format-check: test-deps
	$(MAKE) web-node-modules
	clang-format --dry-run --Werror $(FORMAT_FILES)
	$(NODE_BIN)/prettier --check --log-level warn $(JS_FILES)
	$(NODE_BIN)/eslint --max-warnings 0 $(JS_FILES)

# The Debian package, build/karubin_<version>_<arch>.deb, from the build folder's programs.
package: package-deps build
	cmake --build $(BUILD) --target karubin_package_files
	cd $(BUILD) && cpack -G DEB

# The package's own checks: menu entry, AppStream file, lintian, and its unpacked copy at work.
test-package: package
	tests/package/check_package.sh $(BUILD)

# PNG pictures of every screen, written by the real drawing code, for people to look at.
screenshots: test-deps build screenshots-web
	SDL_VIDEODRIVER=dummy ./$(BUILD)/karubin-screenshots screenshots
	scripts/report-screenshot.sh $(BUILD)/karubin-report

bench: test-deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKARUBIN_BENCHMARKS=ON -DKARUBIN_TESTS=OFF >/dev/null
	cmake --build build-bench -j$(JOBS)
	for b in build-bench/bench/bench_*; do SDL_VIDEODRIVER=dummy $$b --benchmark_min_time=0.2; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-bench build-fuzz build-web build-windows
