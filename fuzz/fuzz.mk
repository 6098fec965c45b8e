# libFuzzer runs, included by the top-level Makefile. `make fuzz` runs every target for
# FUZZ_SECONDS with its findings kept in the build folder; `make test-fuzz` replays the
# checked-in seed corpora and then tries FUZZ_RUNS new inputs per target. Both under ASan+UBSan.
JOBS ?= $(shell nproc)
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_RUNS ?= 2000
FUZZ_TARGETS := fuzz_wrap_text fuzz_overlay_json fuzz_csv_row fuzz_session_log_reader fuzz_answer_log_reader fuzz_carer_settings fuzz_players_file fuzz_rect_focus \
                fuzz_pointer_mapping
# A finding aborts the run; its input is saved under $(FUZZ_BUILD)/findings/ for replaying:
# ./build-fuzz/fuzz/<target> <file>
FUZZ_FLAGS := -artifact_prefix=$(FUZZ_BUILD)/findings/ -print_final_stats=0
FUZZ_ENV := SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy UBSAN_OPTIONS=print_stacktrace=1

.PHONY: fuzz-build fuzz test-fuzz

fuzz-build:
	scripts/install-deps.sh test
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=Debug \
	  -DKARUBIN_FUZZ=ON -DKARUBIN_SANITIZE=ON -DKARUBIN_TESTS=OFF >/dev/null
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target $(FUZZ_TARGETS)
	mkdir -p $(FUZZ_BUILD)/findings

# The first folder given to a fuzzer receives the new inputs it finds: always one in the build
# folder, so that the checked-in corpora only change by hand.
fuzz: fuzz-build
	@set -e; for target in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$target; \
	  echo "fuzzing $$target for $(FUZZ_SECONDS) s"; \
	  $(FUZZ_ENV) $(FUZZ_BUILD)/fuzz/$$target $(FUZZ_FLAGS) -max_total_time=$(FUZZ_SECONDS) \
	    $(FUZZ_BUILD)/corpus/$$target fuzz/corpus/$$target; \
	done

test-fuzz: fuzz-build
	@set -e; for target in $(FUZZ_TARGETS); do \
	  rm -rf $(FUZZ_BUILD)/scratch/$$target; mkdir -p $(FUZZ_BUILD)/scratch/$$target; \
	  echo "fuzz check: $$target"; \
	  $(FUZZ_ENV) $(FUZZ_BUILD)/fuzz/$$target $(FUZZ_FLAGS) -runs=$(FUZZ_RUNS) \
	    $(FUZZ_BUILD)/scratch/$$target fuzz/corpus/$$target 2>$(FUZZ_BUILD)/scratch/$$target.log \
	  || { cat $(FUZZ_BUILD)/scratch/$$target.log; exit 1; }; \
	done
