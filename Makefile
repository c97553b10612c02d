# Wraps the CMake build. `make play` and `make test` work on a fresh Debian
# machine: they install missing packages first (tools/install-deps.sh).
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 4)
CMAKE_FLAGS ?=
# What `make play` passes to the game: nothing plays the opening, then the
# title; PLAY_ARGS="--start startup" begins the sample story at once.
PLAY_ARGS ?=
# `make soak`: the random-input soak of the sample game, SOAK_FRAMES frames
# of the input stream SOAK_SEED; its figures are printed at the end.
SOAK_FRAMES ?= 200000
SOAK_SEED ?= 23

# make test-asan: every test in a build of its own by clang with
# AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer. clang
# 14's leak checker misreads this glibc's table of dynamic thread-local
# blocks and its tracer crashes at exit ("Tracer caught signal 11"), so it
# is told not to track them (intercept_tls_get_addr=0).
ASAN_BUILD ?= build-asan
# make fuzz: each fuzz target (fuzz/<target>.cpp) runs FUZZ_SECONDS under
# libFuzzer, FUZZ_JOBS at a time; FUZZ_TARGETS picks some.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 3
FUZZ_TARGETS ?= $(filter-out fuzz_support replay_main,$(basename $(notdir $(wildcard fuzz/*.cpp))))
CLANG_CMAKE_FLAGS = -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp

.PHONY: all deps configure build programs test test-asan soak golden-record fuzz play sample bench clean

all: build

deps:
	@./tools/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Only what `make play` and `make sample` run: the engine and its tools,
# no tests or benchmarks.
programs: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target adv_programs

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

soak: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target test_app
	cd $(BUILD) && ADV_SOAK_FRAMES=$(SOAK_FRAMES) ADV_SOAK_SEED=$(SOAK_SEED) ./test_app --gtest_filter='Soak.*'

# Records the golden playthrough anew (tests/golden/playthrough.txt, its
# pictures in $(BUILD)/golden/expected/), then plays it twice against the
# new recording: a recording that does not hold is not to be committed.
golden-record: build
	ADV_GOLDEN_RECORD=1 $(BUILD)/test_golden
	$(BUILD)/test_golden
	$(BUILD)/test_golden

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) $(CLANG_CMAKE_FLAGS) -DADV_SANITIZE=ON $(CMAKE_FLAGS)
	$(SANITIZER_ENV) cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) $(CLANG_CMAKE_FLAGS) -DADV_FUZZ=ON $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target adv_fuzzers
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS) $(FUZZ_TARGETS)

sample: programs
	$(BUILD)/mksample sample $(BUILD)/sample-game

play: sample
	cd $(BUILD)/sample-game && ../adv $(PLAY_ARGS)

bench: build
	$(BUILD)/adv_bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
