# Entry points for people and CI. `make run` and `make test` install what they need first.
JOBS ?= $(shell nproc)
BUILD := build
ASAN_BUILD := build-asan
CMAKE_FLAGS ?=

.PHONY: deps test-deps configure build run test test-native test-asan bench screenshots clean

# The browser build, the Windows build and the fuzzers have make fragments of their own.
-include web.mk
include windows.mk
include fuzz/fuzz.mk

deps:
	scripts/install-deps.sh desktop

test-deps:
	scripts/install-deps.sh test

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

test: test-native test-asan test-fuzz test-web test-windows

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
