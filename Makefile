# Ostrelle: the two entry points are `make run` (the designer) and `make test`.
BUILD   ?= build
TYPE    ?= Release
JOBS    ?= $(shell nproc)
CMAKE_ARGS ?=
FUZZ_SECONDS ?= 20

.PHONY: setup configure build test test-unit test-asan test-tsan test-tsan-full test-fuzz bench run clean

setup:
	@scripts/setup

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE) $(CMAKE_ARGS) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Under CI (CI=true) a test whose outside tool or mount is missing fails
# instead of skipping: see REQUIRE_TOOL in tests/support/external_tool.h.
test: build
	@$(MAKE) --no-print-directory test-unit
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory test-tsan
	@$(MAKE) --no-print-directory test-fuzz

# The real-program tests (Program.*) drive the built designer on a virtual X
# display with xdotool. They run one at a time after the others, and once:
# each step waits for what it drives (a menu shown before its keys, a dialog
# by its own title, a complete output file) with a ceiling of minutes, so a
# busy machine makes them slower, not red, and a failure is a fault.
test-unit: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 600 -E '^Program\.'
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600 -R '^Program\.'

# The model, render and component tests again under AddressSanitizer and
# UBSan, in the instrumented clang tree the fuzz targets share
# (scripts/sanitizer-tree), each executable split over the cores in a few
# processes rather than one per test (a sanitizer's start-up per test would
# cost minutes). The component tests add two or three minutes on two cores.
SAN_BUILD ?= $(BUILD)-san
SAN_RUN = QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
  scripts/run-shards $(JOBS) $(SAN_BUILD)/shards
test-asan: setup
	@JOBS=$(JOBS) scripts/sanitizer-tree $(SAN_BUILD) korvane_model_tests korvane_render_tests korvane_component_tests
	@$(SAN_RUN) $(SAN_BUILD)/tests/korvane_model_tests --gtest_brief=1
	@$(SAN_RUN) $(SAN_BUILD)/tests/korvane_render_tests --gtest_brief=1
	@$(SAN_RUN) $(SAN_BUILD)/tests/korvane_component_tests --gtest_brief=1

# The readers' fuzz targets, briefly, in the same instrumented tree.
test-fuzz: setup
	@FUZZ_SECONDS=$(FUZZ_SECONDS) SAN_BUILD=$(SAN_BUILD) JOBS=$(JOBS) scripts/fuzz-smoke

# The export workers under ThreadSanitizer: the drawing layer and the
# component instrumented over the model of the main build (a minute or two
# on two cores). Qt's own locks are invisible to the sanitizer:
# tests/tsan.supp says how that is handled.
TSAN_RUN = QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/tsan.supp"
TSAN_FILTER = --gtest_brief=1 --gtest_filter='ExportWorker.*:Export.TheWorker*'
test-tsan: configure
	@cmake --build $(BUILD) -j $(JOBS) --target korvane_export_tsan_tests
	@$(TSAN_RUN) $(BUILD)/tests/korvane_export_tsan_tests $(TSAN_FILTER)

# The same with the whole project instrumented, model included, in a build
# of its own: a quarter of an hour on two cores, so not part of `make test`.
test-tsan-full: setup
	@cmake -S . -B $(BUILD)-tsan -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g1" -DOSTRELLE_TSAN=ON > /dev/null
	@cmake --build $(BUILD)-tsan -j $(JOBS) --target korvane_component_tests
	@$(TSAN_RUN) $(BUILD)-tsan/tests/korvane_component_tests $(TSAN_FILTER)

bench:
	@scripts/setup --bench
	@cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTRELLE_TESTS=OFF -DOSTRELLE_BENCH=ON > /dev/null
	@cmake --build $(BUILD)-bench -j $(JOBS)
	@$(BUILD)-bench/bench/korvane_bench
	@if [ -x $(BUILD)-bench/bench/korvane_surface_bench ]; then $(BUILD)-bench/bench/korvane_surface_bench; fi
	@if [ -x $(BUILD)-bench/bench/korvane_typing_bench ]; then $(BUILD)-bench/bench/korvane_typing_bench; fi
	@if [ -x $(BUILD)-bench/bench/korvane_picture_edit_bench ]; then $(BUILD)-bench/bench/korvane_picture_edit_bench; fi
	@if [ -x $(BUILD)-bench/bench/korvane_surface_picture_bench ]; then $(BUILD)-bench/bench/korvane_surface_picture_bench; fi

# The designer finds the data it ships (sample documents, pictures, the
# wines and its symbol library) in data/ unless OSTRELLE_DATA names another
# folder. It runs in that folder: a sample names its CSV file relative to it.
run: build
	@DATA="$$(realpath "$${OSTRELLE_DATA:-$(CURDIR)/data}")"; cd "$$DATA" && OSTRELLE_DATA="$$DATA" $(abspath $(BUILD))/src/ostrelle

clean:
	@rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-san $(BUILD)-tsan
